// The plain number form, single and double precision. Expected texts are
// worked out by hand from the exact binary value of each input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/number_text.h"

namespace korvanta {
namespace {

struct SingleCase {
  float value;
  const char* text;
};

TEST(NumberText, SinglePrecisionForms) {
  const SingleCase cases[] = {
      {5.0f, " 5"},
      {-1.0f, "-1"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {0.005f, " .005"},  // stored as 0.004999999888..., rounds back up
      {0.1f, " .1"},
      {48.0f, " 48"},
      {14.2f, " 14.2"},  // stored as 14.19999980926513671875
      {1.39f, " 1.39"},
      {9.58f, " 9.58"},
      {-0.00007f, "-.00007"},
      {33306.0f, " 33306"},
      {1000000.0f, " 1000000"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {25000000.0f, " 2.5E+07"},
      {12345678.0f, " 1.234568E+07"},
      {1e-7f, " .0000001"},
      {1.2e-7f, " 1.2E-07"},
      {1e-8f, " 1E-08"},
      {1.5e-8f, " 1.5E-08"},
      {-3.5e20f, "-3.5E+20"},
      {0.1234567891f, " .1234568"},
      {1.99999988079071044921875f, " 2"},  // the float below 2: carries through six 9s
      {9.99999904632568359375f, " 9.999999"},
      // 12345665 is exact in single precision: the half goes up, not to even.
      {12345665.0f, " 1.234567E+07"},
      {12345675.0f, " 1.234568E+07"},
      {16777215.0f, " 1.677722E+07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
  }
}

struct DoubleCase {
  double value;
  const char* text;
};

TEST(NumberText, DoublePrecisionForms) {
  const DoubleCase cases[] = {
      {1.06, " 1.06"},
      {0.0, " 0"},
      {-2.5, "-2.5"},
      {0.1, " .1"},
      {1.0 / 3.0, " .3333333333333333"},
      {1e15, " 1000000000000000"},
      {1e16, " 1D+16"},
      {1e-16, " .0000000000000001"},
      {1.5e-17, " 1.5D-17"},
      {1234567890123456789.0, " 1.234567890123457D+18"},  // stored ...768
      {1e300, " 1D+300"},
      {4.9406564584124654e-324, " 4.940656458412465D-324"},  // smallest subnormal
      {-1.7976931348623157e308, "-1.797693134862316D+308"},
      {0.14, " .14"},
      {static_cast<double>(14.2f), " 14.19999980926514"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberTextDouble(c.value), c.text) << "value " << c.value;
  }
}

TEST(NumberText, SmallestAndLargestSingles) {
  // 2^-149 = 1.40129846432481707092...e-45; FLT_MAX = 3.40282346638528859811...e38
  EXPECT_EQ(NumberText(std::ldexp(1.0f, -149)), " 1.401298E-45");
  EXPECT_EQ(NumberText(3.4028234663852886e38f), " 3.402823E+38");
  EXPECT_EQ(NumberText(-3.4028234663852886e38f), "-3.402823E+38");
}

}  // namespace
}  // namespace korvanta
