#pragma once
// What the RX-320 can do, in Hamlib's terms, for dump_state and for checks
// before a set reaches the panel.
#include <cstdint>

#include "net/rig_control.h"

namespace korvanta::net {

// Hamlib's bits, read back from what rigctl -m 2 lists for each bit of a
// served dump_state: modes AM 0x1 CW 0x2 USB 0x4 LSB 0x8; VFOs A 0x1 B 0x2;
// levels AF bit 3, IF 6, CWPITCH 11, AGC 17, RAWSTR 26, STRENGTH 30 (the
// masks Hamlib's own driver for this receiver declares).
inline constexpr unsigned kModeBits = 0xf;
inline constexpr unsigned kVfoBits = 0x3;
inline constexpr unsigned long long kGetLevelBits = 0x44020848;
inline constexpr unsigned long long kSetLevelBits = 0x20848;

constexpr unsigned ModeBit(Mode mode) {
  switch (mode) {
    case Mode::kAm: return 0x1;
    case Mode::kCw: return 0x2;
    case Mode::kUsb: return 0x4;
    case Mode::kLsb: return 0x8;
  }
  return 0;
}

}  // namespace korvanta::net
