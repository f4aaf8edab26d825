#include "net/dump_state.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "net/receiver_caps.h"

namespace korvanta::net {
namespace {

std::string Hex(unsigned long long bits) {
  std::array<char, 20> digits{};
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), bits, 16).ptr;
  return "0x" + std::string(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

std::string Line(const std::string& text) { return text + "\n"; }

// Each mode's normal width first (a client takes the first width given for
// a mode as its normal one), then every filter once per mode, widest first
// (so the next narrower one is the next a client finds).
std::string FilterLines(const ReceiverFacts& facts) {
  constexpr std::array<Mode, 3> kFirst{Mode::kAm, Mode::kUsb, Mode::kCw};
  std::string text;
  const unsigned lsb_with_usb = ModeBit(Mode::kUsb) | ModeBit(Mode::kLsb);
  for (const Mode mode : kFirst) {
    const unsigned bits = mode == Mode::kUsb ? lsb_with_usb : ModeBit(mode);
    text += Line(Hex(bits) + " " + std::to_string(NormalPassbandHz(facts, mode)));
  }
  std::vector<int> widths = facts.filter_widths_hz;
  std::sort(widths.begin(), widths.end(), [](int a, int b) { return a > b; });
  widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
  for (const int width : widths) {
    unsigned bits = kModeBits;
    for (const Mode mode : {Mode::kAm, Mode::kUsb, Mode::kLsb, Mode::kCw}) {
      if (NormalPassbandHz(facts, mode) == width) bits &= ~ModeBit(mode);
    }
    if (bits != 0) text += Line(Hex(bits) + " " + std::to_string(width));
  }
  return text + "0 0\n";
}

}  // namespace

std::string DumpStateText(const ReceiverFacts& facts) {
  // Protocol 1, Hamlib's model number for the RX-320, ITU region 0.
  std::string text = "1\n16003\n0\n";
  text += Line(std::to_string(facts.lowest_hz) + ".000000 " + std::to_string(facts.highest_hz) +
               ".000000 " + Hex(kModeBits) + " -1 -1 " + Hex(kVfoBits) + " 0x0");
  text += "0 0 0 0 0 0 0\n";  // end of the receive ranges
  text += "0 0 0 0 0 0 0\n";  // no transmit range
  for (const int step : facts.tuning_steps_hz) {
    text += Line(Hex(kModeBits) + " " + std::to_string(step));
  }
  text += "0 0\n";
  text += FilterLines(facts);
  text += "0\n0\n";                              // no RIT, no XIT
  text += Line(std::to_string(facts.highest_bfo_hz));  // IF shift: the BFO offset
  text += "0\n";                                 // no announces
  text += "\n\n";                                // no preamp, no attenuator
  text += "0x0\n0x0\n";                          // no functions to get or set
  text += Line(Hex(kGetLevelBits)) + Line(Hex(kSetLevelBits));
  text += "0x0\n0x0\n";  // no parameters
  // No VFO operations, no transmitter, commands act on the VFO in use: a
  // client reads the VFO but never switches it (so its open changes
  // nothing); timeout in ms; AGC numbers as set_level AGC takes them.
  text +=
      "vfo_ops=0x0\nptt_type=0x0\ntargetable_vfo=0x0\n"
      "has_set_vfo=0\nhas_get_vfo=1\nhas_set_freq=1\nhas_get_freq=1\n"
      "has_set_conf=0\nhas_get_conf=0\nhas_power2mW=0\nhas_mW2power=0\n"
      "timeout=1000\nrig_model=16003\nrigctld_version=KORVANTA\n"
      "agc_levels=2=FAST 3=SLOW 5=MEDIUM\ndone\n";
  return text;
}

}  // namespace korvanta::net
