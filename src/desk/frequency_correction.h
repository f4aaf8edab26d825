#pragma once
// A correction for the receiver's reference: the tuning commands carry the
// dial frequency corrected by it, while everything shown keeps the dial's.
#include <optional>
#include <string_view>

namespace korvanta {

struct FrequencyCorrection {
  double value = 0;  // Hz, or parts per million when `ppm`
  bool ppm = false;

  bool IsZero() const { return value == 0; }
  // The Hz to add to `dial_hz` for the receiver to tune there.
  double HzAt(double dial_hz) const { return ppm ? dial_hz * value / 1e6 : value; }
};

// "25", "-12.5", "+40Hz", "1.8ppm", "-0.7 ppm": a decimal number of Hz, or
// of ppm with that suffix; at most 10000 Hz or 100 ppm either way. Nothing
// for any other text.
std::optional<FrequencyCorrection> ParseFrequencyCorrection(std::string_view text);

}  // namespace korvanta
