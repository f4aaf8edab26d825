#pragma once
// Frequencies as the companions' command lines write them, and as their
// plots label them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

// "9.4" (MHz), "9.4MHz", "9400 kHz", "9400000Hz": a decimal number with an
// optional unit, MHz when none is given; units in any case, blanks allowed
// around the number and before the unit. Rounded to the nearest hertz (halves
// up). Nothing for anything else: signs, exponents, a second point, a number
// above 1 THz.
std::optional<std::int64_t> ParseFrequencyHz(std::string_view text);

// The frequency in MHz with `decimals` decimals (halves up): 9580000 with 3
// gives "9.580".
std::string MhzText(std::int64_t hz, int decimals);

}  // namespace korvanta
