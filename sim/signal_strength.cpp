// The band the simulated receiver hears: each station is at full strength
// while it lies inside the filter's passband and fades with its distance
// from the tuned frequency measured in bandwidths, over a little noise.
#include <algorithm>
#include <cmath>

#include "receiver_device.h"
#include "state/tables.h"

namespace korvanta::sim {

double ReceiverDevice::StrengthValue() {
  const double unit = static_cast<double>(NextRandom() % 10000) / 10000.0;
  double value = options_.noise * unit;
  if (state_.tuned) {
    const std::size_t filter =
        state_.filter >= 0 && state_.filter < static_cast<int>(kFilterTable.size())
            ? static_cast<std::size_t>(state_.filter)
            : 0;
    const double bandwidth_hz = kFilterTable[filter];
    for (const Station& station : options_.stations) {
      const double distance_hz = std::abs(state_.tuned_mhz - station.frequency_mhz) * 1e6;
      const double bandwidths = distance_hz / bandwidth_hz;
      const double gain = bandwidths <= 0.5 ? 1.0 : std::pow(0.5 / bandwidths, 4);
      value += station.strength * gain;
    }
  }
  return std::clamp(std::floor(value), 0.0, 255.0 * 128 + 255);
}

}  // namespace korvanta::sim
