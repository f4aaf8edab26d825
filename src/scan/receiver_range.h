#pragma once
// What a reading from the server must be to be believed: within the
// receiver's tuning range (kLowestHz-kHighestHz: a frequency read outside it
// is not this receiver's), and within the span its strength readings can take.
#include "state/receiver_limits.h"

namespace korvanta::scan {

// dB relative to S9 (the panel's run from about -54 to +36, Hamlib's
// tables for other receivers within +-100); far beyond that a reading is
// not one.
inline constexpr double kStrengthLimitDb = 1000;
// A raw reading (the panel's is two bytes of seven and eight bits: 0 to 32895).
inline constexpr double kLargestRaw = 1'000'000;
// Hamlib's RPRT codes are small negative numbers.
inline constexpr int kLargestReport = 999;

}  // namespace korvanta::scan
