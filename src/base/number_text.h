#pragma once
// The plain number form of the console.
#include <string>

namespace korvanta {

// Plain number form of a single-precision value: sign position (blank or
// "-"), at most 7 significant digits, fixed or exponent form ("E").
std::string NumberText(float value);
// The same for a double-precision value: 16 digits, exponent letter "D".
std::string NumberTextDouble(double value);

}  // namespace korvanta
