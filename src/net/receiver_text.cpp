/*
 * Builds the mode and bandwidth texts and a checksum, keeping no state between calls.
 * BandwidthLines looks up the filters on either side of each mode's normal width and prints all
 * three through HzText, so a missing neighbour's 0 reads "0.0 Hz".
 */
#include "net/receiver_text.h"

#include <array>
#include <cstdio>

#include "net/receiver_caps.h"
#include "net/value_text.h"

namespace korvanta::net {
namespace {

constexpr std::array<Mode, 4> kModesInBitOrder{Mode::kAm, Mode::kCw, Mode::kUsb, Mode::kLsb};

}  // namespace

std::string ModeListText() {
  std::string text;
  for (const Mode mode : kModesInBitOrder) {
    if (!text.empty()) text += ' ';
    text += ModeName(mode);
  }
  return text;
}

std::string HzText(int hz) {
  std::array<char, 32> text{};
  if (hz >= 1000) {
    std::snprintf(text.data(), text.size(), "%.4f kHz", hz / 1000.0);
  } else {
    std::snprintf(text.data(), text.size(), "%.1f Hz", static_cast<double>(hz));
  }
  return text.data();
}

int NarrowerFilterHz(const ReceiverFacts& facts, int hz) {
  int best = 0;
  for (const int width : facts.filter_widths_hz) {
    if (width < hz && width > best) best = width;
  }
  return best;
}

int WiderFilterHz(const ReceiverFacts& facts, int hz) {
  int best = 0;
  for (const int width : facts.filter_widths_hz) {
    // The table may be in any order. Here 0 means none found yet and must admit the first wider
    // filter, since no later width would be below 0.
    if (width > hz && (best == 0 || width < best)) best = width;
  }
  return best;
}

std::string BandwidthLines(const ReceiverFacts& facts) {
  std::string text;
  for (const Mode mode : kModesInBitOrder) {
    const int normal = NormalPassbandHz(facts, mode);
    text += "\t" + std::string(ModeName(mode)) + "\tNormal: " + HzText(normal) +
            ",\tNarrow: " + HzText(NarrowerFilterHz(facts, normal)) +
            ",\tWide: " + HzText(WiderFilterHz(facts, normal)) + "\n";
  }
  return text;
}

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (const char c : bytes) {
    // Where char is signed, a byte from 0x80 up would otherwise sign-extend and flip the upper 24
    // bits.
    crc ^= static_cast<unsigned char>(c);
    // The mask is all ones when the low bit is set, else zero.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace korvanta::net
