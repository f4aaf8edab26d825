// The strength in dBm and S-units: the built-in table against the network's
// old figure, tables read from text, bad tables, the S-unit texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desk/s_units.h"
#include "desk/strength_scale.h"
#include "desk/strength_table_reader.h"

namespace korvanta {
namespace {

// The network's STRENGTH as it was before any table: the panel's single-
// precision dB (0.1 for raw 0), rounded, less 54.
int OldStrength(int raw) {
  // Raw 0 needs its own value because its logarithm is minus infinity. The narrowing to float
  // comes before the rounding, so it must stay to reproduce the old figure.
  const float db =
      raw > 0 ? static_cast<float>(20 * std::log(static_cast<double>(raw)) / std::log(10.0))
              : 0.1f;
  // Raw 0 gives 0 - 54 = -54; raw 502 gives 54.014, rounded to 54, so 0.
  return static_cast<int>(std::lround(static_cast<double>(db))) - 54;
}

TEST(StrengthScale, BuiltInTableKeepsTheNetworkStrengthForEveryReading) {
  const StrengthScale scale;
  int wrong = 0;
  int first_wrong = -1;
  for (const std::int64_t hz : {100000LL, 9580000LL, 30000000LL}) {
    for (int raw = 0; raw <= 32895; ++raw) {
      if (WholeDbOverS9(scale.Dbm(raw, hz)) != OldStrength(raw)) {
        // Mismatches are counted and only the first raw is kept, since one wrong table could
        // otherwise print a failure for each of the nearly 100000 readings.
        if (wrong++ == 0) first_wrong = raw;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "first at raw " << first_wrong;
}

TEST(StrengthScale, BuiltInTableIsTwentyLogRawLess127Dbm) {
  const StrengthScale scale;
  // Starts at 1 because the formula has no finite value at raw 0.
  for (int raw = 1; raw <= 32895; raw += 7) {
    const double dbm = 20 * std::log10(raw) - 127;
    ASSERT_NEAR(scale.Dbm(raw, 9580000), dbm, 0.5) << raw;
  }
  // S9 (-73 dBm) is 54 dB: raw 501 is 53.997 dB, just short of it, 502 is
  // 54.014 dB.
  EXPECT_NEAR(scale.Dbm(501, 7100000), -73, 0.05);
  // A unit is reached only in full: 53.997 dB is not rounded up to S9.
  EXPECT_EQ(SUnitText(scale.Dbm(501, 7100000)), "S8");
  EXPECT_EQ(SUnitText(scale.Dbm(502, 7100000)), "S9");
  EXPECT_EQ(SUnitText(scale.Dbm(0, 7100000)), "S0");
  // 20 log10(32895) is 90.34 dB, so -36.66 dBm, which is 36 whole dB over S9.
  EXPECT_EQ(SUnitText(scale.Dbm(32895, 7100000)), "S9+36");
}

// Columns are the range in kHz, the raw reading and the dBm. The text deliberately mixes spaces,
// tabs, a CRLF, a blank line and a trailing comment, all of which the parser must take.
constexpr char kTwoRanges[] =
    "# a receiver measured with a signal generator\n"
    "100-10000   100  -110   # HF low\n"
    "100-10000   1100 -60\r\n"
    "\n"
    "10000-30000\t200\t-100\n"
    "10000-30000 2200 -50.5\n"
    "10000-30000 4200 -40\n";

TEST(StrengthScale, TableRowsAreLinearBetweenPointsAndClampedOutside) {
  const StrengthScale scale = ParseStrengthTable(kTwoRanges);
  struct Case {
    double raw;
    std::int64_t hz;
    double dbm;
  };
  // Raw 600 is halfway from 100 to 1100, so -85. The shared edge of 10 MHz belongs to the upper
  // range: raw 1200 is clamped to -60 at 9999999 Hz, but at 10000000 Hz it lies halfway from 200
  // to 2200, giving -75.25.
  const Case cases[] = {
      {100, 5000000, -110},       {600, 5000000, -85},        {1100, 5000000, -60},
      {50, 5000000, -110},        {30000, 5000000, -60},      {1200, 9999999, -60},
      {1200, 10000000, -75.25},   {2200, 15000000, -50.5},    {3200, 15000000, -45.25},
      {9000, 30000000, -40},      {0, 30000000, -100},
      // Outside every range: the nearest range's curve.
      {600, 50000, -85},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(scale.Dbm(c.raw, c.hz), c.dbm, 1e-9) << c.raw << " at " << c.hz;
  }
}

TEST(StrengthScale, RowsOfARangeMayComeApart) {
  const StrengthScale scale = ParseStrengthTable(
      "100-5000 0 -120\n"
      "5000-30000 0 -130\n"
      "100-5000 1000 -60\n");
  EXPECT_NEAR(scale.Dbm(500, 1000000), -90, 1e-9);
  // A range with a single row gives that row's dBm for a raw away from its point too.
  EXPECT_NEAR(scale.Dbm(500, 6000000), -130, 1e-9);
}

TEST(StrengthScale, BadTablesAreRefusedNamingTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"", 1, "no rows"},
      {"# only a comment\n\n", 2, "no rows"},
      {"100-30000 0 -120\n100-30000 10\n", 2, "FROM-TO RAW DBM"},
      {"100-30000 0 -120 extra\n", 1, "FROM-TO RAW DBM"},
      {"50-30000 0 -120\n", 1, "'50-30000'"},
      {"100-30001 0 -120\n", 1, "within 100-30000"},
      {"9000-5000 0 -120\n", 1, "FROM below TO"},
      {"100 0 -120\n", 1, "'100'"},
      {"100-30000 -1 -120\n", 1, "'-1' is not 0-32895"},
      {"100-30000 32896 -120\n", 1, "'32896'"},
      {"100-30000 1e3 -120\n", 1, "'1e3'"},
      {"100-30000 0 nan\n", 1, "'nan' is not a number of dBm"},
      {"100-30000 0 -120dBm\n", 1, "'-120dBm'"},
      {"100-30000 0 -1200\n", 1, "'-1200'"},
      {"100-30000 0 -120\n100-30000 0 -110\n", 2, "must rise"},
      {"100-30000 500 -120\n100-30000 400 -110\n", 2, "line 1 has the same or higher"},
      {"100-30000 0 -100\n100-30000 500 -110\n", 2, "falls"},
      {"100-10000 0 -100\n9000-30000 0 -100\n", 2, "overlaps line 1"},
      {"100-30000 0 -100\n100-30000 1,5 -90\n", 2, "'1,5'"},
      {"100-30000 0 \x1b[2J\n", 1, "'?[2J'"},
  };
  for (const Case& c : cases) {
    try {
      // Must throw; getting past this call means a bad table was accepted.
      ParseStrengthTable(c.text);
      ADD_FAILURE() << "taken: " << c.text;
    } catch (const StrengthTableError& error) {
      EXPECT_EQ(error.line(), c.line) << c.text;
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
          << c.text << " -> " << error.what();
      // rfind with position 0 can match only at the start, so the message must begin with the line
      // number.
      EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
          << error.what();
    }
  }
}

TEST(SUnits, TextsAtAndAroundTheUnits) {
  struct Case {
    double dbm;
    const char* text;
  };
  // Units are 6 dB apart up from S0 at -127, so S1 starts at -121 and S9 at -73. Fractions are
  // dropped: -63.01 is 9.99 dB over S9 and still reads S9+9.
  const Case cases[] = {
      {-140, "S0"},    {-127, "S0"},     {-121.01, "S0"}, {-121, "S1"},     {-85, "S7"},
      {-79.01, "S7"},  {-79, "S8"},      {-73.01, "S8"},  {-73, "S9"},      {-72.01, "S9"},
      {-72, "S9+1"},   {-63.01, "S9+9"}, {-63, "S9+10"},  {-33, "S9+40"},
  };
  for (const Case& c : cases) EXPECT_EQ(SUnitText(c.dbm), c.text) << c.dbm;
  EXPECT_EQ(SUnitTextOverS9(-54), "S0");
  // 12 dB below S9 is two units down, the same as -85 dBm.
  EXPECT_EQ(SUnitTextOverS9(-12), "S7");
  EXPECT_EQ(SUnitTextOverS9(20), "S9+20");
}

TEST(SUnits, DbOverS9AndDbmText) {
  EXPECT_EQ(WholeDbOverS9(-73), 0);
  // Rounded to the nearest whole dB, unlike the S-unit text, which drops the fraction and so puts
  // anything just under -73 in S8.
  EXPECT_EQ(WholeDbOverS9(-73.4), 0);
  EXPECT_EQ(WholeDbOverS9(-127), -54);
  EXPECT_EQ(WholeDbOverS9(-42.6), 30);
  EXPECT_EQ(DbmText(-73), "-73.0");
  EXPECT_EQ(DbmText(-127.46), "-127.5");
  // A value that rounds to zero must lose its minus sign and not read "-0.0".
  EXPECT_EQ(DbmText(-0.04), "0.0");
  EXPECT_EQ(DbmText(-39.25), "-39.3");  // halves away from zero
}

}  // namespace
}  // namespace korvanta
