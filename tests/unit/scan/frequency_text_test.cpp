// Frequencies as the companions' command lines take them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/frequency_text.h"

namespace korvanta {
namespace {

// An empty `hz` means that the text must be refused.
struct Case {
  const char* text;
  std::optional<std::int64_t> hz;
};

TEST(FrequencyText, UnitsDecimalsAndRounding) {
  const Case cases[] = {
      {"9.4", 9'400'000},         {"9.40", 9'400'000},       {"9.4MHz", 9'400'000},
      {"9.4 mhz", 9'400'000},     {" 9.4 MHz ", 9'400'000},  {"9400kHz", 9'400'000},
      {"9400 KHZ", 9'400'000},    {"5kHz", 5'000},           {"500Hz", 500},
      {"500 hz", 500},            {".5", 500'000},           {"7.", 7'000'000},
      {"0.1", 100'000},           {"30", 30'000'000},        {"0009.4", 9'400'000},
      {"9.4000005", 9'400'001},   {"9.4000004", 9'400'000},  {"2.5Hz", 3},
      {"0", 0},                   {"1000000", 1'000'000'000'000},
      // Refused: no digits, signs, exponents, a second point, an unknown or
      // misplaced unit, too large.
      {"", std::nullopt},         {" ", std::nullopt},       {".", std::nullopt},
      {"MHz", std::nullopt},      {"-9.4", std::nullopt},    {"+9.4", std::nullopt},
      {"9e6", std::nullopt},      {"9.4.1", std::nullopt},   {"9.4 GHz", std::nullopt},
      {"9.4k", std::nullopt},     {"9,4", std::nullopt},     {"kHz 9", std::nullopt},
      {"9.4 MHz x", std::nullopt}, {"1000001", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    // The quotes make blanks in a failing text visible.
    EXPECT_EQ(ParseFrequencyHz(c.text), c.hz) << "\"" << c.text << "\"";
  }
}

TEST(FrequencyText, MegahertzWithDecimals) {
  EXPECT_EQ(MhzText(9'580'000, 3), "9.580");
  // With 0 decimals the point goes too, and 9.58 rounds up to 10.
  EXPECT_EQ(MhzText(9'580'000, 0), "10");
  EXPECT_EQ(MhzText(9'400'000, 2), "9.40");
  EXPECT_EQ(MhzText(15'582'500, 6), "15.582500");
  EXPECT_EQ(MhzText(15'582'500, 4), "15.5825");
  EXPECT_EQ(MhzText(15'582'550, 4), "15.5826");  // halves up
  // Zeros fill up the decimals asked for.
  EXPECT_EQ(MhzText(100'000, 5), "0.10000");
  EXPECT_EQ(MhzText(7, 6), "0.000007");
}

}  // namespace
}  // namespace korvanta
