/*
 * Reduces 16-bit samples to one level in dB and draws a level as text.
 */
#include "rec/audio_level.h"

#include <algorithm>
#include <cmath>

namespace korvanta::rec {

double RmsDbfs(std::span<const std::int16_t> samples) {
  if (samples.empty()) return -120;
  double sum = 0;
  for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
  // 20 x log10(1e-6) is -120, so the floor meets the curve without a step.
  if (rms <= 1e-6) return -120;
  return 20 * std::log10(rms);
}

std::string LevelMeter(double dbfs, std::size_t width) {
  // -30 dBFS gives 0.5, so 5 of 10 cells; the clamp keeps width - lit from wrapping.
  const double fraction = std::clamp((dbfs + 60) / 60, 0.0, 1.0);
  const auto lit = static_cast<std::size_t>(std::lround(fraction * static_cast<double>(width)));
  return std::string(lit, '#') + std::string(width - lit, '-');
}

}  // namespace korvanta::rec
