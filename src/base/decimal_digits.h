#pragma once
// The exact decimal digits of a binary floating-point value, and rounding of
// such a digit string with halves going up (away from zero on the magnitude).
#include <string>

namespace korvanta {

// A positive magnitude as significant digits (no leading or trailing zeros)
// and the power of ten of the first digit: value = 0.d1d2d3... x 10^(point).
struct DecimalDigits {
  std::string digits;  // no zero at either end; empty means zero
  int point = 0;       // number of digits before the decimal point
};

// Every digit of `magnitude` (finite, >= 0), exactly: a float or double is a
// dyadic rational, so its expansion ends.
DecimalDigits ExactDigits(double magnitude);

// Keeps `keep` significant digits, raising the last kept one when the first
// dropped digit is 5 or more (carrying as needed); trailing zeros dropped.
DecimalDigits RoundSignificant(DecimalDigits number, int keep);

// Rounds to `places` digits after the decimal point, halves up.
DecimalDigits RoundPlaces(DecimalDigits number, int places);

}  // namespace korvanta
