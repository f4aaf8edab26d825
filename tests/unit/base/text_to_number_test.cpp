// Text to number, storing into a single, and whole numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/text_to_number.h"
#include "base/whole_number.h"
#include "base/run_time_error.h"

namespace korvanta {
namespace {

// Infinity equals itself, so EXPECT_EQ can check for it like an ordinary number.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The text is a std::string because some rows build theirs at run time, with 400 zeros.
struct TextCase {
  std::string text;
  double value;
};

// Blanks are dropped even inside a number, so "1 2 3" is 123. An exponent letter without digits
// after it is ignored: "2e+" is 2. &H and &O digits stop at the first one outside the base, so
// "&H1F" is 1*16 + 15 = 31 but "&H1g" is 1.
TEST(TextToNumber, ReadsTheLongestNumber) {
  const TextCase cases[] = {
      {"", 0.0},
      {"   ", 0.0},
      {"MHz", 0.0},
      {".", 0.0},
      {"-", 0.0},
      {"--5", 0.0},
      {" 7 . 1", 7.1},
      {" \t7.1\r\n ", 7.1},
      {"1 2 3", 123.0},
      {"1e3", 1000.0},
      {"-5", -5.0},
      {"+3", 3.0},
      {"- 5", -5.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"14.2MHz", 14.2},
      {"1.2.3", 1.2},
      {"5-3", 5.0},
      {"1,5", 1.0},
      {"1D2", 100.0},
      {"1d-2", 0.01},
      {"2.5E+1", 25.0},
      {"2E", 2.0},
      {"2e+", 2.0},
      {"2Ex", 2.0},
      {"000.0012", 0.0012},
      {"&H1F", 31.0},
      {"&hff", 255.0},
      {"&H1g", 1.0},
      {"&O17", 15.0},
      {"&o8", 0.0},
      {"&H", 0.0},
      {"&", 0.0},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
      {"0e99999", 0.0},
  };
  for (const auto& c : cases) {
    // The comparison is exact, with no tolerance: the result must be the very double that the
    // compiler makes of the literal.
    EXPECT_EQ(TextToNumber(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

// The digits and the exponent have to be weighed together. In the last row 1 and 400 zeros alone
// would be infinity, yet e-400 brings the value back to exactly 1.
TEST(TextToNumber, HugeAndTinyExponentsGiveInfinityOrZero) {
  const TextCase cases[] = {
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1E99999999999999999999999", kInf},
      {"1" + std::string(400, '0'), kInf},
      {"1e-400", 0.0},
      {"0." + std::string(400, '0') + "1", 0.0},
      {"1" + std::string(400, '0') + "e-400", 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToNumber(c.text), c.value) << "text of " << c.text.size() << " chars";
  }
}

// Gives the error number, or 0 when nothing was thrown, so a missing error fails the comparison
// with 6. It takes a plain function pointer, so the lambdas passed in cannot capture; a local
// value has to be worked out inside them.
int ErrorOf(void (*action)()) {
  try {
    action();
  } catch (const RunTimeError& e) {
    return e.number();
  }
  return 0;
}

TEST(ToSingle, RoundsToSingle) {
  EXPECT_EQ(ToSingle(0.1), 0.1f);
  EXPECT_EQ(ToSingle(-14.2), -14.2f);
  EXPECT_EQ(ToSingle(1e-50), 0.0f);  // underflow is no error
  // The largest single is 2^128 - 2^104 and the step below it is 2^104, so half a unit is 2^103.
  // Adding 2^102 stays under that half; the overflow test below adds exactly 2^103.
  const float max = std::numeric_limits<float>::max();
  EXPECT_EQ(ToSingle(static_cast<double>(max)), max);
  // Less than half a unit above the largest single still rounds down to it.
  EXPECT_EQ(ToSingle(static_cast<double>(max) + std::ldexp(1.0, 102)), max);
}

TEST(ToSingle, BeyondTheSingleRangeIsOverflow) {
  EXPECT_EQ(ErrorOf([] { ToSingle(3.5e38); }), 6);
  EXPECT_EQ(ErrorOf([] { ToSingle(-3.5e38); }), 6);
  // Exactly half a unit above the largest single rounds to infinity.
  EXPECT_EQ(ErrorOf([] {
              ToSingle(static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103));
            }),
            6);
  EXPECT_EQ(ErrorOf([] { ToSingle(kInf); }), 6);
  // Reading "1e39" is no error, as it fits a double; the overflow comes only when it is stored
  // into a single.
  EXPECT_EQ(ErrorOf([] { ToSingle(TextToNumber("1e39")); }), 6);
}

struct WholeCase {
  double value;
  int whole;
};

// 2.5 goes down to 2 and 3.5 up to 4, each to its even neighbour. -32768.5 is still in range
// because its even neighbour is -32768.
TEST(WholeNumber, HalvesGoToEven) {
  const WholeCase cases[] = {
      {2.5, 2},         {3.5, 4},       {-2.5, -2},       {-3.5, -4},     {0.5, 0},
      {-0.5, 0},        {1.5, 2},       {2.4999, 2},      {2.5001, 3},    {-1.6, -2},
      {7.0, 7},         {32767.0, 32767}, {32767.4, 32767}, {-32768.0, -32768},
      {-32768.5, -32768},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WholeNumber(c.value), c.whole) << "value " << c.value;
  }
}

// The range applies to the rounded value, not the one given: 32767.4 is accepted above, while
// -32768.6 rounds to -32769 and is refused.
TEST(WholeNumber, OutsideSixteenBitsIsOverflow) {
  EXPECT_EQ(ErrorOf([] { WholeNumber(32767.5); }), 6);  // the even neighbour is 32768
  EXPECT_EQ(ErrorOf([] { WholeNumber(32768.0); }), 6);
  EXPECT_EQ(ErrorOf([] { WholeNumber(-32768.6); }), 6);
  EXPECT_EQ(ErrorOf([] { WholeNumber(1e10); }), 6);
  EXPECT_EQ(ErrorOf([] { WholeNumber(-kInf); }), 6);
  // NaN is neither below nor above any limit, so a range check made only of "less than" and
  // "greater than" would let it through.
  EXPECT_EQ(ErrorOf([] { WholeNumber(std::nan("")); }), 6);
}

}  // namespace
}  // namespace korvanta
