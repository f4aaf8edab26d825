#include "state/frequency_hz.h"

#include <cmath>
#include <limits>

namespace korvanta {
namespace {

constexpr double kHzPerMhz = 1e6;
constexpr double kFinestStepHz = 10;  // the Right arrow's smallest step
constexpr double kUnitsOfError = 2;   // units in the last place of a single

}  // namespace

float PanelFrequency(std::int64_t hz) {
  return static_cast<float>(static_cast<double>(hz) / kHzPerMhz);
}

std::int64_t WholeHz(float frequency) {
  const double hz = static_cast<double>(frequency) * kHzPerMhz;
  const float next = std::nextafter(frequency, std::numeric_limits<float>::infinity());
  // The gap to the next single, in Hz, grows with the frequency: about 0.95 at 14 MHz, about 1.9
  // from 16 MHz.
  const double unit_hz = (static_cast<double>(next) - static_cast<double>(frequency)) * kHzPerMhz;
  const double on_grid = std::round(hz / kFinestStepHz) * kFinestStepHz;
  // For 14.050003 MHz the grid gives 14050000, 3 Hz away and beyond the 1.9 Hz allowed, so
  // 14050003 is returned.
  if (std::fabs(on_grid - hz) <= kUnitsOfError * unit_hz) return std::llround(on_grid);
  return std::llround(hz);
}

void SetExactFrequency(ReceiverSettings& settings, std::int64_t hz) {
  settings.frequency = PanelFrequency(hz);
  settings.exact = ExactFrequency{hz, settings.frequency};
}

std::optional<std::int64_t> ExactHz(const ReceiverSettings& settings) {
  // Exact comparison works because both values are copies of one conversion result.
  if (!settings.exact || settings.exact->frequency != settings.frequency) return std::nullopt;
  return settings.exact->hz;
}

namespace {

// Whether the grid rule of the tuning computation leaves the frequency's Hz
// as they are (the same margins and roundings; a single's last place moving
// is no change of frequency).
bool OnStepGrid(const ReceiverSettings& s) {
  if (!(s.step > 0)) return true;  // the computation's own failure decides
  const float margin = s.step > 0.00001f ? 0.00001f : 0.000002f;
  const double count =
      std::floor((static_cast<double>(s.frequency) + static_cast<double>(margin)) / static_cast<double>(s.step));
  if (!(std::fabs(count) < 1e30)) return true;
  const auto snapped =
      static_cast<float>(static_cast<double>(static_cast<float>(count)) * static_cast<double>(s.step));
  return WholeHz(snapped) == WholeHz(s.frequency);
}

constexpr std::int64_t kLowestHz = 100'000;
constexpr std::int64_t kHighestHz = 30'000'000;

}  // namespace

void KeepStoredFrequency(ReceiverSettings& settings) {
  if (OnStepGrid(settings)) return;
  const std::int64_t hz = WholeHz(settings.frequency);
  if (hz < kLowestHz || hz > kHighestHz) return;
  // The stored value itself stays: the frequency line shows what the file says.
  settings.exact = ExactFrequency{hz, settings.frequency};
}

std::int64_t FrequencyHz(const ReceiverSettings& settings) {
  if (const std::optional<std::int64_t> hz = ExactHz(settings)) return *hz;
  return WholeHz(settings.frequency);
}

}  // namespace korvanta
