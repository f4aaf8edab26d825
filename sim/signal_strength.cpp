/*
 * Sums noise and station signals into one strength value, using the tuned frequency and the filter
 * width.
 */
#include "signal_strength.h"

#include <algorithm>
#include <cmath>

#include "receiver_tables.h"

namespace korvanta::sim {

double BandStrength(const DeviceState& state, const std::vector<Station>& stations, double noise) {
  double value = noise;
  if (state.tuned) {
    // Before any "W" the receiver listens through filter 0.
    const double bandwidth_hz = FilterWidthHz(state.filter).value_or(*FilterWidthHz(0));
    for (const Station& station : stations) {
      const double distance_hz = std::abs(state.tuned_mhz - station.frequency_mhz) * 1e6;
      const double bandwidths = distance_hz / bandwidth_hz;
      // The curve meets 1.0 at the passband's edge, half a bandwidth out. One bandwidth away the
      // gain is 0.0625, so a station of 20000 adds 1250.
      const double gain = bandwidths <= 0.5 ? 1.0 : std::pow(0.5 / bandwidths, 4);
      value += station.strength * gain;
    }
  }
  return std::clamp(std::floor(value), 0.0, 255.0 * 128 + 255);
}

}  // namespace korvanta::sim
