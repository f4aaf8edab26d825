// EiBi's real A26 season, byte for byte: every line read, and the lines
// that used to be lost (DDMM dates, bracketed marks in Stop, dates and
// weeks of the month in Days, spans past midnight) on the air when they
// should be.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desk/schedule_lookup.h"
#include "desk/schedule_reader.h"

namespace korvanta {
namespace {

std::string RealSeason() {
  std::ifstream in(KORVANTA_SOURCE_DIR "/tests/data/sked-a26.csv", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RealSeason, EveryLineIsRead) {
  const std::string bytes = RealSeason();
  ASSERT_EQ(bytes.size(), 516082u);
  const Schedule s = ReadSchedule(bytes);
  // 9,392 lines: the header and 9,391 transmissions (counted with grep).
  EXPECT_EQ(s.skipped, 0);
  EXPECT_EQ(s.first_skipped_line, 0);
  ASSERT_EQ(s.entries.size(), 9391u);
  int past_midnight = 0, notes = 0, one_date = 0, week_of_month = 0;
  for (const ScheduleEntry& e : s.entries) {
    past_midnight += e.end_minute < e.start_minute;
    notes += !e.stop_note.empty();
    one_date += e.only_date != 0;
    week_of_month += e.week_of_month != 0;
  }
  // Measured on the file with a script of their own.
  EXPECT_EQ(past_midnight, 369);
  EXPECT_EQ(notes, 3338);  // 3,336 bracketed, "3107f" and "28021"
  EXPECT_EQ(one_date, 53);
  EXPECT_EQ(week_of_month, 22);
}

std::vector<std::string> OnAirAt(const Schedule& s, std::int64_t khz, CivilDate date, int hh,
                                 int mm) {
  const StationLookup found =
      LookUpStations(s, khz * 1000, 0, {DaysFromCivil(date), hh * 60 + mm});
  std::vector<std::string> names;
  for (const ScheduleEntry* e : found.on_air) names.push_back(e->station);
  return names;
}

TEST(RealSeason, StationsOnTheAirWhenTheFileSaysSo) {
  const Schedule s = ReadSchedule(RealSeason());
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    std::int64_t khz;
    CivilDate date;
    int hh, mm;
    V on;
  } cases[] = {
      // 7490;1600-0400;;USA;WBCQ The Planet;...;;[0626]: past midnight.
      {"wbcq_monday_0200", 7490, {2026, 6, 15}, 2, 0, V{"WBCQ The Planet"}},
      {"wbcq_gone_wwcr_on", 7490, {2026, 6, 15}, 13, 0, V{"WWCR 2 Nashville, TN"}},
      // CHU: daily 2903-2106, then 22Jun alone 0000-1410.
      {"chu_21_june", 3330, {2026, 6, 21}, 12, 0, V{"CHU Ottawa"}},
      {"chu_22_june", 3330, {2026, 6, 22}, 12, 0, V{"CHU Ottawa"}},
      {"chu_22_june_after_1410", 3330, {2026, 6, 22}, 15, 0, V{}},
      {"chu_23_june", 3330, {2026, 6, 23}, 12, 0, V{}},
      // 1.Sa: Scandinavian Weekend Radio on the first Saturday alone.
      {"swr_first_saturday", 6170, {2026, 6, 6}, 10, 0,
       V{"Scandinavian Weekend R.", "Scandinavian Weekend R.", "Voice of Korea"}},
      {"swr_second_saturday", 6170, {2026, 6, 13}, 10, 0, V{"Voice of Korea"}},
      // Last7: NZART on the last Sunday of the month.
      {"nzart_last_sunday", 3900, {2026, 6, 28}, 8, 15,
       V{"Reykjavik HFDL (ID3)", "NZART Official Broadc."}},
      {"nzart_other_sunday", 3900, {2026, 6, 21}, 8, 15, V{"Reykjavik HFDL (ID3)"}},
      // Test;...;2703;3103 (a word in Days), then daily from 3105.
      {"vov_test_march", 9835, {2026, 3, 28}, 16, 10, V{"Voice of Vietnam"}},
      {"vov_between", 9835, {2026, 4, 10}, 16, 10, V{}},
      {"vov_daily_june", 9835, {2026, 6, 10}, 16, 10, V{"Voice of Vietnam"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnAirAt(s, c.khz, c.date, c.hh, c.mm), c.on);
  }
}

TEST(RealSeason, WbcqIsFoundAtItsDialFrequencyInAm) {
  const Schedule s = ReadSchedule(RealSeason());
  // Sunday 2026-06-14 23:30 UTC, the dial at 7.49 MHz in AM.
  const StationLookup found =
      LookUpStations(s, 7490000, ToleranceHz("AM"), {DaysFromCivil({2026, 6, 14}), 23 * 60 + 30});
  ASSERT_FALSE(found.on_air.empty());
  EXPECT_EQ(found.on_air[0]->station, "WBCQ The Planet");
  EXPECT_EQ(found.on_air[0]->itu, "USA");
  EXPECT_EQ(found.on_air[0]->stop_note, "[0626]");
}

}  // namespace
}  // namespace korvanta
