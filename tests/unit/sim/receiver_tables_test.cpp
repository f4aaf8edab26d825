// The simulator's reading of the setting commands' data bytes, checked
// against the receiver's documented filters, modes, AGC speeds and levels.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "receiver_device.h"
#include "receiver_tables.h"

namespace korvanta::sim {
namespace {

// Makes a command with one raw data byte, a CR that ends it and a bare CR. The byte is added as a
// char, so 0 stays in the string.
std::string Command(char letter, int byte) {
  return std::string(1, letter) + static_cast<char>(byte) + "\r\r";
}

// "V" and "A" carry 0x7F before their level byte.
std::string LevelCommand(char letter, int byte) {
  return std::string(1, letter) + '\x7F' + static_cast<char>(byte) + "\r\r";
}

// AM at exactly 7 100 000 Hz on the dial: 2839 whole steps, half a step fine.
const std::string kAm7100 = "M0\r\rN\x51\x67\x1A\xA9\x77\x70\r\r";

// Tunes to 7.1 MHz in AM and returns the strength with a single station of 14000 placed offset_hz
// away from the dial. Without noise, the result depends only on how the filter treats that offset.
double StrengthWithStationAt(int filter, double offset_hz) {
  DeviceOptions options;
  options.noise = 0;
  options.stations = {{7.1 + offset_hz / 1e6, 14000}};
  ReceiverDevice device(options);
  device.Feed(Command('W', filter) + kAm7100);
  return device.StrengthValue();
}

// A filter passes half its width on each side of the dial. For number 0, 6000 Hz wide, a station
// 2998 Hz away must come through in full and one 3002 Hz away must not. The 2 Hz margin leaves
// room for the rounding in the tuning words. Widths shrink from 0 to 32, but 33 breaks the order
// and is the widest.
TEST(ReceiverTables, EachFilterNumberSelectsItsWidth) {
  const struct {
    int number, width_hz;
  } cases[] = {
      {0, 6000},  {1, 5700},  {2, 5400},  {3, 5100},  {4, 4800},  {5, 4500},  {6, 4200},
      {7, 3900},  {8, 3600},  {9, 3300},  {10, 3000}, {11, 2850}, {12, 2700}, {13, 2550},
      {14, 2400}, {15, 2250}, {16, 2100}, {17, 1950}, {18, 1800}, {19, 1650}, {20, 1500},
      {21, 1350}, {22, 1200}, {23, 1050}, {24, 900},  {25, 750},  {26, 675},  {27, 600},
      {28, 525},  {29, 450},  {30, 375},  {31, 330},  {32, 300},  {33, 8000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FilterWidthHz(c.number), c.width_hz) << c.number;
    ReceiverDevice device;
    device.Feed(Command('W', c.number));
    EXPECT_EQ(device.state().filter, c.number) << c.number;
    // The width in force: a station just inside half of it is heard in
    // full, one just outside is not.
    EXPECT_EQ(StrengthWithStationAt(c.number, c.width_hz / 2.0 - 2), 14000) << c.number;
    // Asks only for a weaker signal, so the filter may fall off gradually outside its width.
    EXPECT_LT(StrengthWithStationAt(c.number, c.width_hz / 2.0 + 2), 14000) << c.number;
  }
}

// Filter 5 is set first so that a refused number can be told apart from one that resets the
// filter.
TEST(ReceiverTables, AFilterNumberBeyond33ChangesNothing) {
  for (int number : {34, 0x58, 0xFF}) {
    EXPECT_EQ(FilterWidthHz(number), std::nullopt) << number;
    ReceiverDevice device;
    device.Feed(Command('W', 5) + Command('W', number));
    EXPECT_EQ(device.state().filter, 5) << number;
  }
  // Tested on the table alone, because a command byte cannot carry a negative number.
  EXPECT_EQ(FilterWidthHz(-1), std::nullopt);
}

// The mode travels as a digit character: "1" is 0x31 and gives mode 1. 0x2F and 0x34 lie just
// outside the accepted range. LSB is set beforehand, so a refused byte must leave mode 2, which is
// what value_or(2) expects.
TEST(ReceiverTables, EachModeByteSelectsItsMode) {
  const struct {
    int byte;
    std::optional<int> mode;
    const char* name;
    int sign, dial_offset_hz;
  } cases[] = {
      {0x30, 0, "AM", 0, 0},     {0x31, 1, "USB", +1, -70}, {0x32, 2, "LSB", -1, -80},
      {0x33, 3, "CW", -1, 0},    {0x34, std::nullopt, "", 0, 0},
      {0x2F, std::nullopt, "", 0, 0}, {0x00, std::nullopt, "", 0, 0},
      {0x41, std::nullopt, "", 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<ReceiverMode> row = ModeOfByte(c.byte);
    ASSERT_EQ(row.has_value(), c.mode.has_value()) << c.byte;
    ReceiverDevice device;
    device.Feed(Command('M', 0x32) + Command('M', c.byte));
    // A byte without a mode leaves LSB in force.
    EXPECT_EQ(device.state().mode, c.mode.value_or(2)) << c.byte;
    // The assertion above has made sure that the row and the expected mode are both present or
    // both absent, so past this line either may be read.
    if (!row) continue;
    EXPECT_EQ(row->number, *c.mode) << c.byte;
    EXPECT_EQ(row->name, c.name) << c.byte;
    EXPECT_EQ(row->sideband_sign, c.sign) << c.byte;
    EXPECT_EQ(row->dial_offset_hz, c.dial_offset_hz) << c.byte;
  }
}

// Only the characters "1" to "3" are speeds; the plain number 0x01 is refused. Speed 3 is set
// first and must remain after a refused byte.
TEST(ReceiverTables, EachAgcByteSelectsItsSpeed) {
  const struct {
    int byte;
    std::optional<int> speed;
  } cases[] = {{0x31, 1}, {0x32, 2}, {0x33, 3}, {0x30, std::nullopt}, {0x34, std::nullopt},
               {0x01, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(AgcOfByte(c.byte), c.speed) << c.byte;
    ReceiverDevice device;
    device.Feed(Command('G', 0x33) + Command('G', c.byte));
    EXPECT_EQ(device.state().agc, c.speed.value_or(3)) << c.byte;
  }
}

// The level is 63 minus the byte: 0x0F gives 48 and 0x3F gives 0. Bytes from 0x40 on have no
// level.
TEST(ReceiverTables, LevelBytesCountDownFromTheLoudest) {
  const struct {
    int byte;
    std::optional<int> level;  // 0 softest .. 63 loudest
  } cases[] = {{0x00, 63}, {0x01, 62}, {0x0F, 48}, {0x20, 31}, {0x3E, 1}, {0x3F, 0},
               {0x40, std::nullopt}, {0x7F, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(LevelOfByte(c.byte), c.level) << c.byte;
    ReceiverDevice device;
    // The speaker starts at level 0 and the line output at 63. With different starting levels, a
    // refused byte that changed one, or a mix-up of the two outputs, would show.
    device.Feed(LevelCommand('V', 0x3F) + LevelCommand('A', 0x00) + LevelCommand('V', c.byte) +
                LevelCommand('A', c.byte));
    // The raw byte is recorded even when it is refused as a level, so volume_byte and line_byte
    // may disagree with the levels in force.
    EXPECT_EQ(device.state().volume_byte, c.byte) << c.byte;
    EXPECT_EQ(device.state().line_byte, c.byte) << c.byte;
    // A byte beyond 63 leaves the level set before (0 and 63).
    EXPECT_EQ(device.state().speaker_level, c.level.value_or(0)) << c.byte;
    EXPECT_EQ(device.state().line_level, c.level.value_or(63)) << c.byte;
  }
}

}  // namespace
}  // namespace korvanta::sim
