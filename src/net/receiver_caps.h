#pragma once
// What the RX-320 can do, in Hamlib's terms, for dump_state and for checks
// before a set reaches the panel.
#include <array>
#include <cstdint>

#include "net/rig_control.h"

namespace korvanta::net {

inline constexpr std::int64_t kLowestHz = 100'000;
inline constexpr std::int64_t kHighestHz = 30'000'000;

// Filter bandwidths by filter number, as the panel's filter table: 0-32
// from 6000 down to 300 Hz, 33 the widest.
inline constexpr std::array<int, 34> kFilterWidthsHz{
    6000, 5700, 5400, 5100, 4800, 4500, 4200, 3900, 3600, 3300, 3000, 2850,
    2700, 2550, 2400, 2250, 2100, 1950, 1800, 1650, 1500, 1350, 1200, 1050,
    900,  750,  675,  600,  525,  450,  375,  330,  300,  8000};

// The panel's tuning steps, 10 Hz to 100 kHz.
inline constexpr std::array<int, 8> kTuningStepsHz{10, 50, 100, 500, 1000, 5000, 10000, 100000};

// Hamlib's bits, read back from what rigctl -m 2 lists for each bit of a
// served dump_state: modes AM 0x1 CW 0x2 USB 0x4 LSB 0x8; VFOs A 0x1 B 0x2;
// levels AF bit 3, CWPITCH 11, AGC 17, RAWSTR 26, STRENGTH 30.
inline constexpr unsigned kModeBits = 0xf;
inline constexpr unsigned kVfoBits = 0x3;
inline constexpr unsigned long long kGetLevelBits = 0x44020808;
inline constexpr unsigned long long kSetLevelBits = 0x20808;

constexpr unsigned ModeBit(Mode mode) {
  switch (mode) {
    case Mode::kAm: return 0x1;
    case Mode::kCw: return 0x2;
    case Mode::kUsb: return 0x4;
    case Mode::kLsb: return 0x8;
  }
  return 0;
}

// The "normal" passband of each mode, declared first in dump_state, and
// what set_mode with passband 0 (the backend's default) selects.
constexpr int NormalPassbandHz(Mode mode) {
  switch (mode) {
    case Mode::kAm: return 8000;
    case Mode::kUsb:
    case Mode::kLsb: return 2400;
    case Mode::kCw: return 525;
  }
  return 0;
}

}  // namespace korvanta::net
