// STRENGTH, dB over S9, from the raw reading.
#include <gtest/gtest.h>

#include "net/strength_scale.h"

namespace korvanta::net {
namespace {

TEST(StrengthOverS9, SZeroAtTheBottomS9At501TopAtS9Plus30) {
  struct Case {
    int raw;
    int strength;  // round(20 log10(raw)) - 54, worked out by hand
  };
  const Case cases[] = {
      {-5, -54},     // nonsense counts as no signal
      {0, -54},      // the panel's 0.1 dB for no signal
      {1, -54},      // 0 dB
      {2, -48},      // 6.02 dB: one S-unit up
      {10, -34},     // 20 dB
      {100, -14},    // 40 dB
      {500, 0},      // 53.98 dB rounds to 54
      {501, 0},      // 53.997 dB
      {1000, 6},     // 60 dB
      {16383, 30},   // 84.29 dB, the top of the 14-bit scale
      {32895, 36},   // 90.34 dB, both bytes 255
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(StrengthOverS9(c.raw), c.strength);
  }
}

}  // namespace
}  // namespace korvanta::net
