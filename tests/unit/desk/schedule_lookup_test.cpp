// Who is on the air: tolerance by mode, the weekday at midnight, several
// stations on one frequency, none on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desk/schedule_lookup.h"
#include "desk/schedule_reader.h"

namespace korvanta {
namespace {

// 2024-01-01 was a Monday, 19723 days after 1970-01-01.
constexpr std::int64_t kMonday = 19723;

// Gives the day as days since 1970-01-01 and the time as minutes from midnight, 0 to 1439, the
// form the lookup takes.
UtcMinute At(std::int64_t day, int hh, int mm) { return {day, hh * 60 + mm}; }

// Keeps the order and any repeats of the lookup's result, so comparing these names also checks the
// ranking.
std::vector<std::string> Stations(const std::vector<const ScheduleEntry*>& entries) {
  std::vector<std::string> names;
  for (const ScheduleEntry* e : entries) names.push_back(e->station);
  return names;
}

TEST(UtcTime, CalendarAgainstKnownDates) {
  EXPECT_EQ(DaysFromCivil({2024, 1, 1}), kMonday);
  // Weekdays count from Monday as 0 to Sunday as 6, the same order as the schedule's weekday bits.
  EXPECT_EQ(WeekdayOfDays(kMonday), 0);
  EXPECT_EQ(WeekdayOfDays(0), 3);  // 1970-01-01, a Thursday
  // 2000-01-01 is day 10957, and 31 days of January plus 29 of February make 11017. This holds
  // only if 2000 counts as a leap year, though it divides by 100.
  EXPECT_EQ(DaysFromCivil({2000, 3, 1}), 11017);
  const CivilDate leap = CivilFromDays(DaysFromCivil({2024, 2, 29}));
  // Packs the three parts into one number, so a single comparison checks year, month and day.
  EXPECT_EQ(leap.year * 10000 + leap.month * 100 + leap.day, 20240229);
  // The first number is midnight of 2024-01-01 in milliseconds; 3723456 ms more is 1 h, 2 min, 3 s
  // and 456 ms.
  EXPECT_EQ(IsoUtcText(1704067200000 + 3723456), "2024-01-01T01:02:03.456Z");
  // Times before 1970 need division that rounds down. Rounding toward zero would put -1 ms on day
  // 0 with a negative time of day.
  EXPECT_EQ(IsoUtcText(-1), "1969-12-31T23:59:59.999Z");
  // The last millisecond of the day: seconds are cut off, not rounded, or this would land on
  // minute 0 of the next day.
  const UtcMinute m = UtcMinuteOf(1704067200000 + 23 * 3600000 + 59 * 60000 + 59999);
  EXPECT_EQ(m.day, kMonday);
  EXPECT_EQ(m.minute, 1439);
}

TEST(ScheduleLookup, ToleranceFollowsTheMode) {
  const Schedule s = ReadSchedule("6070;0000-2400;;CAN;CFRX;E;ENA;;1;;\n");
  struct Case {
    const char* mode;
    std::int64_t tuned_hz;
    bool found;
  } cases[] = {
      {"AM", 6070000, true},  {"AM", 6072000, true},  {"AM", 6067999, false},
      {"AM", 6072001, false}, {"USB", 6070500, true}, {"LSB", 6069500, true},
      {"CW", 6070501, false}, {"USB", 6071000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.tuned_hz));
    // The entry is on all day, so the distance alone decides. The limit counts as inside: AM
    // reaches 2000 Hz, so 6072000 is found and 6072001 is not. USB and LSB are still found 500 Hz
    // away, and CW is lost at 501.
    const StationLookup found =
        LookUpStations(s, c.tuned_hz, ToleranceHz(c.mode), At(kMonday, 12, 0));
    EXPECT_EQ(found.on_air.size(), c.found ? 1u : 0u);
    // any_near tells whether an entry lies within the tolerance at all, on the air or not. It
    // agrees with on_air here only because this entry never goes off.
    EXPECT_EQ(found.any_near, c.found);
  }
}

TEST(ScheduleLookup, ASpanPastMidnightBelongsToTheDayItStarts) {
  // The first span runs over midnight into a day that has an entry of its own, so the minutes
  // after midnight show whether the weekday of the start or of the clock is used.
  const Schedule s = ReadSchedule(
      "9500;2330-0030;Mo;X;Monday night;E;Eu;;1;;\n"
      "9500;0000-2400;Tu;X;Tuesday all day;E;Eu;;1;;\n");
  const std::int64_t tuesday = kMonday + 1;
  struct Case {
    const char* name;
    UtcMinute at;
    std::vector<std::string> on;
  } cases[] = {
      {"monday_2329", At(kMonday, 23, 29), {}},
      {"monday_2330", At(kMonday, 23, 30), {"Monday night"}},
      {"monday_2359", At(kMonday, 23, 59), {"Monday night"}},
      {"tuesday_0000", At(tuesday, 0, 0), {"Monday night", "Tuesday all day"}},
      {"tuesday_0029", At(tuesday, 0, 29), {"Monday night", "Tuesday all day"}},
      {"tuesday_0030", At(tuesday, 0, 30), {"Tuesday all day"}},
      {"tuesday_2359", At(tuesday, 23, 59), {"Tuesday all day"}},
      // Monday morning's 0000-0030 is Sunday night's, and Sunday has none.
      {"monday_0015", At(kMonday, 0, 15), {}},
      {"wednesday_0000", At(tuesday + 1, 0, 0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start minute belongs to the span and the end minute does not: 23:30 is on, 00:30 is off.
    // After midnight the day before is tested against Days, so Tuesday 00:29 still finds the
    // Monday entry. Both are on one frequency, so they come in file order.
    EXPECT_EQ(Stations(LookUpStations(s, 9500000, 2000, c.at).on_air), c.on);
  }
}

TEST(ScheduleLookup, SeveralOnOneFrequencyNearestAndKnownDaysFirst) {
  const Schedule s = ReadSchedule(
      "7300;0000-2400;irr;X;Irregular on 7300;E;Eu;;1;;\n"
      "7301;0000-2400;;X;One kHz off;E;Eu;;1;;\n"
      "7300;0000-2400;;X;Daily on 7300;E;Eu;;1;;\n"
      "7300;0000-2400;;X;Second daily on 7300;E;Eu;;1;;\n"
      "7300;0000-0100;;X;Off the air now;E;Eu;;1;;\n"
      "7299.5;0000-2400;;X;Half a kHz below;E;Eu;;1;;\n");
  const StationLookup found = LookUpStations(s, 7300000, 2000, At(kMonday, 12, 0));
  // Distance ranks first, so the irregular entry on 7300 stays ahead of the daily one 500 Hz
  // below. At equal distance known days come before irregular ones, and what is still equal keeps
  // the order of the file. The 0000-0100 entry is over by noon and is left out.
  EXPECT_EQ(Stations(found.on_air),
            (std::vector<std::string>{"Daily on 7300", "Second daily on 7300",
                                      "Irregular on 7300", "Half a kHz below", "One kHz off"}));
  EXPECT_EQ(found.next, nullptr);  // only when none is on
}

TEST(ScheduleLookup, NoneOnTellsTheNextDue) {
  const Schedule s = ReadSchedule(
      "9400;1800-1900;Fr;BUL;Friday evening;E;Eu;;1;;\n"
      "9400;1500-1530;We;BUL;Wednesday afternoon;E;Eu;;1;;\n"
      "9400;0900-1000;Mo;BUL;Monday morning, already over;E;Eu;;1;;\n");
  // Monday 12:00: Wednesday 15:00 comes before Friday and next Monday.
  StationLookup found = LookUpStations(s, 9400000, 2000, At(kMonday, 12, 0));
  EXPECT_TRUE(found.on_air.empty());
  // Ends the test on a null pointer, before the lines below read through it.
  ASSERT_NE(found.next, nullptr);
  EXPECT_EQ(found.next->station, "Wednesday afternoon");
  EXPECT_EQ(found.next_start.day, kMonday + 2);
  EXPECT_EQ(found.next_start.minute, 15 * 60);
  // Saturday: the Monday one comes round again first.
  found = LookUpStations(s, 9400000, 2000, At(kMonday + 5, 12, 0));
  ASSERT_NE(found.next, nullptr);
  EXPECT_EQ(found.next->station, "Monday morning, already over");
  EXPECT_EQ(found.next_start.day, kMonday + 7);
  // Nothing near at all.
  found = LookUpStations(s, 15000000, 2000, At(kMonday, 12, 0));
  // any_near separates a frequency with no entries from one whose stations are merely off the air;
  // next stays null in the first case.
  EXPECT_FALSE(found.any_near);
  EXPECT_EQ(found.next, nullptr);
}

TEST(ScheduleLookup, ValidityDatesAcrossTheNewYear) {
  const Schedule s = ReadSchedule(
      "9400;1800-1900;;BUL;Winter only;E;Eu;;1;0111;1503\n"
      "9400;1800-1900;;BUL;From 15 March;E;Eu;;1;1503;\n"
      "9400;1800-1900;;BUL;Until 10 January;E;Eu;;1;;1001\n");
  struct Case {
    const char* name;
    CivilDate date;
    std::vector<std::string> on;
  } cases[] = {
      {"jan_10", {2024, 1, 10}, {"Winter only", "Until 10 January"}},
      {"jan_11", {2024, 1, 11}, {"Winter only"}},
      {"mar_15", {2024, 3, 15}, {"Winter only", "From 15 March"}},
      {"mar_16", {2024, 3, 16}, {"From 15 March"}},
      {"mar_14", {2024, 3, 14}, {"Winter only"}},
      // Seven months after 15 March; a Stop alone reaches as far back.
      {"oct_31", {2024, 10, 31}, {"Until 10 January"}},
      {"nov_01", {2024, 11, 1}, {"Winter only", "Until 10 January"}},
      {"dec_20", {2024, 12, 20}, {"Winter only", "Until 10 January"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 18:30 lies inside every span, so only the dates decide. Both end dates count: 10 January and
    // 15 March are still on, the day after is not. Start 1 November lies after Stop 15 March in
    // the calendar, which makes the season run over the new year.
    const StationLookup found =
        LookUpStations(s, 9400000, 2000, At(DaysFromCivil(c.date), 18, 30));
    EXPECT_EQ(Stations(found.on_air), c.on);
  }
  // Out of season, the next due is the first day of the next one.
  const Schedule winter = ReadSchedule("9400;1800-1900;;BUL;Winter only;E;Eu;;1;0111;1503\n");
  // The time of day fits but the date is one day early, so the next start is the following day and
  // not later the same evening.
  const StationLookup found =
      LookUpStations(winter, 9400000, 2000, At(DaysFromCivil({2024, 10, 31}), 18, 30));
  ASSERT_NE(found.next, nullptr);
  EXPECT_EQ(found.next->station, "Winter only");
  EXPECT_EQ(found.next_start.day, DaysFromCivil({2024, 11, 1}));
}

TEST(ScheduleLookup, OneDateAndOneWeekOfTheMonth) {
  const Schedule s = ReadSchedule(
      "9400;2330-0030;3Jan;X;Night of 3 January;E;Eu;;1;;\n"
      "9410;1200-1300;1.Mo;X;First Monday;E;Eu;;1;;\n"
      "9420;1200-1300;Last4;X;Last Thursday;E;Eu;;1;;\n"
      "9430;1200-1300;29Feb;X;Leap day;E;Eu;;1;;\n");
  struct Case {
    const char* name;
    std::int64_t khz;
    CivilDate date;
    int hh, mm;
    bool on;
  } cases[] = {
      {"3jan_evening", 9400, {2027, 1, 3}, 23, 45, true},
      {"3jan_after_midnight", 9400, {2027, 1, 4}, 0, 15, true},
      {"3jan_morning_is_2jan_night", 9400, {2027, 1, 3}, 0, 15, false},
      {"3jan_next_year", 9400, {2028, 1, 3}, 23, 45, true},
      {"first_monday", 9410, {2024, 1, 1}, 12, 30, true},
      {"second_monday", 9410, {2024, 1, 8}, 12, 30, false},
      {"first_monday_of_july", 9410, {2024, 7, 1}, 12, 30, true},
      // February 2024 has 29 days: the 29th is the last Thursday; in a
      // 31-day month the 25th (Jan 2024) is, the 18th not.
      {"last_thursday_feb", 9420, {2024, 2, 29}, 12, 30, true},
      {"not_last_thursday_feb", 9420, {2024, 2, 22}, 12, 30, false},
      {"last_thursday_jan", 9420, {2024, 1, 25}, 12, 30, true},
      {"thursday_18_jan", 9420, {2024, 1, 18}, 12, 30, false},
      {"leap_day", 9430, {2024, 2, 29}, 12, 30, true},
      {"not_on_1_march", 9430, {2024, 3, 1}, 12, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each entry has a frequency of its own and the tolerance is 0, so the number found, 0 or 1,
    // says whether that entry is on. Dates and weeks of the month follow the day the span starts:
    // 00:15 on 4 January still belongs to 3Jan. 22 February 2024 is not the last Thursday, because
    // seven days later is still February.
    const StationLookup found =
        LookUpStations(s, c.khz * 1000, 0, At(DaysFromCivil(c.date), c.hh, c.mm));
    EXPECT_EQ(found.on_air.size(), c.on ? 1u : 0u);
  }
  // Off the air, the next one due is the date's next turn.
  const StationLookup next = LookUpStations(s, 9400000, 0, At(DaysFromCivil({2027, 1, 5}), 12, 0));
  ASSERT_NE(next.next, nullptr);
  // The 2027 date is two days past, so the next turn is 363 days away: the search has to reach
  // almost a year ahead.
  EXPECT_EQ(next.next_start.day, DaysFromCivil({2028, 1, 3}));
  EXPECT_EQ(next.next_start.minute, 23 * 60 + 30);
}

}  // namespace
}  // namespace korvanta
