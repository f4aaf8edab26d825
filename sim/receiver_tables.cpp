/*
 * Translates the data bytes of setting commands into filter, mode, AGC and level values. Each
 * lookup checks its range and returns nothing for a value outside it, which lets callers keep the
 * old setting or fall back to a default.
 */
#include "receiver_tables.h"

#include <array>

namespace korvanta::sim {
namespace {

// Numbers 0-32 fall from 6000 Hz to 300 Hz; the widest, 8000 Hz, was added
// last as number 33.
constexpr std::array<int, 34> kFilterWidthsHz = {
    6000, 5700, 5400, 5100, 4800, 4500, 4200, 3900, 3600,  // 0-8
    3300, 3000, 2850, 2700, 2550, 2400, 2250, 2100, 1950,  // 9-17
    1800, 1650, 1500, 1350, 1200, 1050, 900,  750,  675,   // 18-26
    600,  525,  450,  375,  330,  300,                     // 27-32
    8000,                                                  // 33
};

// ModeOfNumber uses the mode number as the index, so each row must stand at the position its
// number names.
constexpr std::array<ReceiverMode, 4> kModes = {{
    {0, "AM", 0, 0},
    {1, "USB", +1, -70},
    {2, "LSB", -1, -80},
    {3, "CW", -1, 0},
}};

constexpr int kDigitZero = 0x30;
constexpr int kSoftestLevelByte = 63;

}  // namespace

std::optional<int> FilterWidthHz(int number) {
  // The test for negatives must precede the cast, which would turn -1, the unset filter, into a
  // huge index.
  if (number < 0 || number >= static_cast<int>(kFilterWidthsHz.size())) return std::nullopt;
  return kFilterWidthsHz[static_cast<std::size_t>(number)];
}

std::optional<ReceiverMode> ModeOfNumber(int number) {
  if (number < 0 || number >= static_cast<int>(kModes.size())) return std::nullopt;
  return kModes[static_cast<std::size_t>(number)];
}

// The byte is an ASCII digit: 0x32 selects row 2, while a raw 0x02 becomes -46 and selects
// nothing.
std::optional<ReceiverMode> ModeOfByte(int byte) { return ModeOfNumber(byte - kDigitZero); }

std::optional<int> AgcOfByte(int byte) {
  const int speed = byte - kDigitZero;
  if (speed < 1 || speed > 3) return std::nullopt;
  return speed;
}

std::optional<int> LevelOfByte(int byte) {
  if (byte < 0 || byte > kSoftestLevelByte) return std::nullopt;
  // Byte 0 gives 63, 10 gives 53 and 63 gives 0.
  return kSoftestLevelByte - byte;
}

}  // namespace korvanta::sim
