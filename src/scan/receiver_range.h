#pragma once
// What a reading from the server must be to be believed: the receiver's
// tuning range and the span its strength readings can take.
#include <cstdint>

namespace korvanta::scan {

// The RX-320 tunes 0.1 to 30 MHz; the panel refuses a set outside it, and a
// frequency read outside it is not this receiver's.
inline constexpr std::int64_t kLowestHz = 100'000;
inline constexpr std::int64_t kHighestHz = 30'000'000;

// dB relative to S9 (the panel's run from about -54 to +36, Hamlib's
// tables for other receivers within +-100); far beyond that a reading is
// not one.
inline constexpr double kStrengthLimitDb = 1000;
// A raw reading (the panel's is two bytes of seven and eight bits: 0 to 32895).
inline constexpr double kLargestRaw = 1'000'000;
// Hamlib's RPRT codes are small negative numbers.
inline constexpr int kLargestReport = 999;

}  // namespace korvanta::scan
