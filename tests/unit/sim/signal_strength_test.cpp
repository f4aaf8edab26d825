// What the simulated receiver hears: strong inside the passband of a station,
// fading with distance measured in bandwidths, over seeded noise.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "receiver_device.h"

namespace korvanta::sim {
namespace {

// AM at 7.1 MHz, as the panel sends it.
const std::string kAm7100 = "N\x51\x67\x1A\xA9\x77\x70\r\r";

double StrengthAt(double station_mhz, char filter, double noise = 0) {
  DeviceOptions options;
  options.stations = {{station_mhz, 14000}};
  options.noise = noise;
  ReceiverDevice device(options);
  device.Feed(std::string("W") + filter + "\r\r");
  device.Feed("M0\r\r");
  device.Feed(kAm7100);
  return device.StrengthValue();
}

TEST(SignalStrength, AStationInsideThePassbandIsHeardAtFullStrength) {
  EXPECT_EQ(StrengthAt(7.1, 0), 14000);
  EXPECT_EQ(StrengthAt(7.1029, 0), 14000);  // 2.9 kHz off, filter 6000 Hz
  EXPECT_EQ(StrengthAt(7.0971, 0), 14000);
}

TEST(SignalStrength, FallsOffWithDistanceRelativeToTheBandwidth) {
  std::vector<double> values;
  for (double off : {0.004, 0.006, 0.012, 0.024}) values.push_back(StrengthAt(7.1 + off, 0));
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i], values[i - 1]) << i;
  EXPECT_LT(values.front(), 14000);
  EXPECT_LT(StrengthAt(7.6, 0), 1);
  // The same station 6 kHz away is louder through the 8000 Hz filter (33)
  // than through the 300 Hz one (32).
  EXPECT_GT(StrengthAt(7.106, 33), StrengthAt(7.106, 0));
  EXPECT_GT(StrengthAt(7.106, 0), StrengthAt(7.106, 32));
}

TEST(SignalStrength, AnUntunedReceiverHearsOnlyNoise) {
  DeviceOptions options;
  options.noise = 40;
  ReceiverDevice device(options);
  std::set<double> seen;
  for (int i = 0; i < 20; ++i) {
    const double v = device.StrengthValue();
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 40);
    seen.insert(v);
  }
  EXPECT_GT(seen.size(), 1u);
}

TEST(SignalStrength, TheSameSeedGivesTheSameNoise) {
  DeviceOptions options;
  options.seed = 7;
  ReceiverDevice a(options), b(options);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.StrengthValue(), b.StrengthValue());
  options.seed = 8;
  ReceiverDevice c(options);
  bool differs = false;
  for (int i = 0; i < 5; ++i) differs |= a.StrengthValue() != c.StrengthValue();
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace korvanta::sim
