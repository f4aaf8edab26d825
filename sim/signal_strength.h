#pragma once
// The band the simulated receiver hears.
#include <vector>

#include "receiver_device.h"

namespace korvanta::sim {

// The strength value at the device's present tuning, 0-32895, whole: `noise`
// (already drawn) plus every station, each at full strength while it lies
// inside the filter's passband and fading with its distance from the tuned
// frequency measured in bandwidths. An untuned receiver hears the noise only.
double BandStrength(const DeviceState& state, const std::vector<Station>& stations, double noise);

}  // namespace korvanta::sim
