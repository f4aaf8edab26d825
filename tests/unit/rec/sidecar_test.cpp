/*
 * Checks the sidecar's CSV text, header and records, against exact strings, line ends included.
 */
#include "rec/sidecar.h"

#include <gtest/gtest.h>

namespace korvanta::rec {
namespace {

// Day 20823 counted from 1970 is 2027-01-05; the rest makes 13:04:09.250.
constexpr std::int64_t kTuesdayMs = 20823LL * 86'400'000 + (13 * 3600 + 4 * 60 + 9) * 1000LL + 250;

TEST(Sidecar, LinesAsAListenersReportNeedsThem) {
  EXPECT_EQ(SidecarHeader(), "utc,sample,event,frequency_hz,mode,db,dbm,s_units,detail\r\n");
  struct Case {
    SidecarLine line;
    const char* expected;
  };
  // Strengths are rounded to one decimal, so -13.04 gives -13.0. Inner quotes are doubled, the
  // escape byte becomes a space, and a zero frequency or missing strength leaves its fields empty.
  const Case cases[] = {
      {{kTuesdayMs, 0, "start", 9580000, "AM", std::nullopt, "trigger rf"},
       "2027-01-05T13:04:09.250Z,0,start,9580000,AM,,,,trigger rf\r\n"},
      {{kTuesdayMs, 60000, "strength", 9580000, "AM", StrengthFigures{-13.04, -86.04, "S7"}, ""},
       "2027-01-05T13:04:09.250Z,60000,strength,9580000,AM,-13.0,-86.0,S7,\r\n"},
      {{kTuesdayMs, 12, "station", 9580000, "AM", std::nullopt, "Radio \"RA\", Shepparton\x1b[0m"},
       "2027-01-05T13:04:09.250Z,12,station,9580000,AM,,,,\"Radio \"\"RA\"\", Shepparton [0m\"\r\n"},
      {{kTuesdayMs, 5, "late", 0, "", std::nullopt, ""}, "2027-01-05T13:04:09.250Z,5,late,,,,,,\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(SidecarRecord(c.line), c.expected);
}

}  // namespace
}  // namespace korvanta::rec
