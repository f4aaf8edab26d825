#pragma once
// The frequency correction as the operator writes it.
#include <optional>
#include <string_view>

#include "base/frequency_correction.h"

namespace korvanta {

// "25", "-12.5", "+40Hz", "1.8ppm", "-0.7 ppm": a decimal number of Hz, or
// of ppm with that suffix; at most 10000 Hz or 100 ppm either way. Nothing
// for any other text.
std::optional<FrequencyCorrection> ParseFrequencyCorrection(std::string_view text);

}  // namespace korvanta
