#pragma once
// Typed text read as a number.
#include <string_view>

namespace korvanta {

// The text-to-number rule: blanks skipped anywhere, sign, digits, one point,
// E/D exponent, &H hexadecimal, &O octal; 0 when there is no number.
double TextToNumber(std::string_view text);

}  // namespace korvanta
