#include "rec/station_airings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "desk/schedule_reader.h"
#include "desk/utc_time.h"
#include "rec/line_mode.h"
#include "rec/timer_file.h"
#include "rec/timer_plan.h"

namespace korvanta::rec {
namespace {

constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kSunday = 20821LL * kDay;  // 2027-01-03 00:00 UTC

ScheduleEntry Entry(std::int64_t hz, int start, int end, std::uint8_t days, const char* station) {
  ScheduleEntry e;
  e.hz = hz;
  e.start_minute = start;
  e.end_minute = end;
  e.weekdays = days;
  e.station = station;
  return e;
}

TEST(StationAirings, EveryAiringOfTheStationOneReceiversWorth) {
  Schedule schedule;
  schedule.entries = {
      Entry(6080000, 600, 660, 0x7F, "Radio Australia"),   // 1000-1100 daily
      Entry(9580000, 600, 660, 0x7F, "Radio Australia"),   // the same hour elsewhere: left out
      Entry(9580000, 1380, 60, 0x1F, "RADIO AUSTRALIA"),   // 2300-0100 Mo-Fr, any case
      Entry(7240000, 600, 660, 0x7F, "Radio Japan"),       // another station
  };
  const std::vector<TimerEvent> events =
      ReadTimerFile("RA;;;station radio australia;record;post=5\nNo such;;;station Radio Nowhere;record\n").events;
  const Expanded got = ExpandStations(events, schedule, kSunday);
  ASSERT_EQ(got.events.size(), 2u);
  EXPECT_EQ(got.events[0].name, "RA 6080 kHz");
  EXPECT_EQ(got.events[0].tune.hz, 6080000);
  EXPECT_EQ(got.events[0].tune.mode, "AM");
  EXPECT_EQ(got.events[0].start_s, 36000);
  EXPECT_EQ(got.events[0].duration_s, 3600);
  EXPECT_EQ(got.events[0].post_s, 5);
  EXPECT_EQ(got.events[0].line, 1);
  EXPECT_EQ(got.events[1].name, "RA 9580 kHz");
  EXPECT_EQ(got.events[1].weekdays, 0x1F);
  EXPECT_EQ(got.events[1].start_s, 23 * 3600);
  EXPECT_EQ(got.events[1].duration_s, 7200);
  ASSERT_EQ(got.left_out.size(), 2u);
  EXPECT_EQ(got.left_out[0], "9580 kHz 1000-1100 (it overlaps an airing already taken)");
  EXPECT_EQ(got.left_out[1], "\"Radio Nowhere\" (line 2): not in the schedule");
}

Schedule ReadFixture(const char* name) {
  std::ifstream in(std::string(KORVANTA_SOURCE_DIR "/tests/data/") + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return ReadSchedule(bytes.str());
}

// Real lines of the A26 season, byte for byte.
const Schedule& Airings() {
  static const Schedule schedule = ReadFixture("sked-a26-airings.csv");
  return schedule;
}

Expanded Expand(const std::string& timers, std::int64_t now_ms) {
  return ExpandStations(ReadTimerFile(timers).events, Airings(), now_ms);
}

// "NAME 2027-01-02T14:00" for every airing in [from, to).
std::vector<std::string> Starts(const std::vector<TimerEvent>& events, std::int64_t from, std::int64_t to) {
  std::vector<std::string> out;
  for (const Occurrence& o : Occurrences(events, from, to)) {
    out.push_back(events[o.event].name + " " + IsoUtcText(o.start_ms).substr(0, 16));
  }
  return out;
}

std::int64_t At(int year, int month, int day) { return DaysFromCivil({year, month, day}) * kDay; }

// The Goose marker's eight lines, four seasons on two frequencies. Read on
// 2027-01-03: 0111;2802 is 2026-11-01 to 2027-02-28, 0103;3004 2027-03-01
// to 2027-04-30 (a later date), 0109;3110 and 0105;3108 ended in 2026.
TEST(StationAirings, EachLineAirsOnlyWithinItsDates) {
  const Expanded got = Expand("G;;;station Goose Channel Marker;record\n", kSunday);
  ASSERT_EQ(got.events.size(), 4u);
  const std::vector<std::string> left_out = {
      "3243 kHz 1630-0430 (its dates ended on 2026-10-31)",
      "3243 kHz 2000-0430 (its dates ended on 2026-08-31)",
      // The night of 28 February runs to 05:30 on 1 March, when the new
      // season's day begins at 04:30: that day alone gives way.
      "4310 kHz 0430-1600 on 2027-03-01 (it overlaps an airing already taken)",
      "4310 kHz 0430-1630 (its dates ended on 2026-10-31)",
      "4310 kHz 0430-2000 (its dates ended on 2026-08-31)",
  };
  EXPECT_EQ(got.left_out, left_out);
  for (const TimerEvent& e : got.events) EXPECT_EQ(e.tune.mode, "AM") << e.name;
  EXPECT_FALSE(OverlapProblem(got.events, kSunday));
  struct Case {
    std::int64_t from, to;
    std::vector<std::string> starts;
  };
  const Case cases[] = {
      // Now: the winter lines, back to back; nothing of March's.
      {kSunday, kSunday + kDay, {"G 3243 kHz 2027-01-02T14:00", "G 4310 kHz 2027-01-03T05:30", "G 3243 kHz 2027-01-03T14:00"}},
      // The change: the winter's last day, March's first night.
      {At(2027, 2, 28), At(2027, 3, 2),
       {"G 3243 kHz 2027-02-27T14:00", "G 4310 kHz 2027-02-28T05:30", "G 3243 kHz 2027-02-28T14:00",
        "G 3243 kHz 2027-03-01T16:00"}},
      {At(2027, 3, 2), At(2027, 3, 3), {"G 3243 kHz 2027-03-01T16:00", "G 4310 kHz 2027-03-02T04:30", "G 3243 kHz 2027-03-02T16:00"}},
      // After 30 April's night, nothing.
      {At(2027, 5, 1) + 6 * 3'600'000, At(2027, 12, 31), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Starts(got.events, c.from, c.to), c.starts) << IsoUtcText(c.from);
}

// A line without dates gives way only while a dated one holds the
// receiver: Guangzhou's daily 0800-2345 meets the Goose marker's round the
// clock from 2 January to 30 April (119 days), then is free. Beijing's
// 0000-2400 meets Guangzhou's every day after that: left out.
TEST(StationAirings, ALineWithoutDatesGivesWayOnlyOnTheDaysADatedOneHolds) {
  const Expanded got = Expand(
      "G;;;station Goose Channel Marker;record\n"
      "V;;;station Guangzhou Volmet x00,30;record\n"
      "B;;;station Beijing Volmet x15,x45;record\n",
      kSunday);
  ASSERT_EQ(got.events.size(), 5u);
  EXPECT_EQ(got.left_out.back(), "3458 kHz 0000-2400 (it overlaps an airing already taken)");
  EXPECT_EQ(got.left_out[got.left_out.size() - 2],
            "3458 kHz 0800-2345 on 2027-01-02 and 118 more day(s) (it overlaps an airing already taken)");
  EXPECT_FALSE(OverlapProblem(got.events, kSunday));
  // From 16:00 on 30 April: the marker's last night, then Guangzhou's day.
  EXPECT_EQ(Starts(got.events, At(2027, 4, 30) + 16 * 3'600'000, At(2027, 5, 2)),
            (std::vector<std::string>{"G 3243 kHz 2027-04-30T16:00", "V 3458 kHz 2027-05-01T08:00"}));
}

TEST(StationAirings, ADateLineAirsOnceAndOneWhoseDayHasPassedNotAtAll) {
  // 5Apr and 2Apr in Days; 0606;0606 in Start and Stop; the two irr lines
  // have no days to keep.
  const Expanded v = Expand("V;;;station Radio Vaticana;record\n", kSunday);
  EXPECT_EQ(v.left_out, std::vector<std::string>{});
  const std::vector<std::string> once = {"V 17540 kHz 2027-04-02T15:20", "V 17540 kHz 2027-04-05T08:05",
                                         "V 17540 kHz 2027-04-05T09:50", "V 17540 kHz 2027-06-06T10:20"};
  EXPECT_EQ(Starts(v.events, kSunday, kSunday + 730 * kDay), once);
  // 24Dec: read on 2027-01-03 it is last year's; on 2026-12-20 it is due.
  const Expanded late = Expand("S;;;station Scandinavian Weekend R.;record\n", kSunday);
  EXPECT_EQ(late.events.size(), 0u);
  EXPECT_EQ(late.left_out, std::vector<std::string>{"11690 kHz 2300-2400 (its day, 2026-12-24, has passed)"});
  const Expanded due = Expand("S;;;station Scandinavian Weekend R.;record\n", At(2026, 12, 20));
  EXPECT_EQ(Starts(due.events, At(2026, 12, 20), At(2026, 12, 20) + 730 * kDay),
            std::vector<std::string>{"S 11690 kHz 2026-12-24T23:00"});
}

TEST(StationAirings, TheModeIsTheOneTheLineNamesElseAm) {
  struct Case {
    const char* station;
    std::int64_t hz;
    const char* mode;
    std::size_t airings_on_sunday;
  };
  const Case cases[] = {
      {"Guangzhou Volmet x00,30", 3458000, "USB", 1},  // USB as its Days: daily
      {"Beijing Volmet x15,x45", 3458000, "LSB", 1},
      {"WJHR Milton, FL (USB)", 15555000, "USB", 1},  // a word of the station
      {"FUE French Navy USB/FSK", 3044000, "USB", 1},
      {"TAH Turk Radio Istanbul", 4209500, "CW", 1},  // the language -CW
      {"Goose Channel Marker", 3243000, "AM", 2},     // names none
  };
  for (const Case& c : cases) {
    const Expanded got = Expand(std::string("X;;;station ") + c.station + ";record\n", kSunday);
    ASSERT_FALSE(got.events.empty()) << c.station;
    EXPECT_EQ(got.events[0].tune.hz, c.hz) << c.station;
    EXPECT_EQ(got.events[0].tune.mode, c.mode) << c.station;
    std::vector<TimerEvent> first = {got.events[0]};
    EXPECT_EQ(Occurrences(first, kSunday + 60'000, kSunday + kDay).size(), c.airings_on_sunday) << c.station;
  }
}

// The receiver tunes 0.1 to 30 MHz: a line outside it would be a timer
// whose tuning fails at its time. RDL's two real lines (18.1 and 27.3 kHz,
// Morse) are left out at load, told as the others are; the range's own
// edges are kept.
TEST(StationAirings, ALineOutsideTheReceiversRangeIsLeftOutAndTold) {
  const Expanded rdl = Expand("R;;;station RDL Russian Navy;record\n", kSunday);
  EXPECT_EQ(rdl.events.size(), 0u);
  EXPECT_EQ(rdl.left_out, (std::vector<std::string>{"18.1 kHz 0000-2400 (outside the receiver's 0.1 to 30 MHz)",
                                                     "27.3 kHz 0000-2400 (outside the receiver's 0.1 to 30 MHz)"}));
  Schedule schedule;
  schedule.entries = {
      Entry(99'999, 0, 60, 0x7F, "Edge"),       // 0000-0100
      Entry(100'000, 120, 180, 0x7F, "Edge"),   // 0200-0300
      Entry(30'000'000, 240, 300, 0x7F, "Edge"),  // 0400-0500
      Entry(30'000'001, 360, 420, 0x7F, "Edge"),  // 0600-0700
  };
  const Expanded edge = ExpandStations(ReadTimerFile("E;;;station Edge;record\n").events, schedule, kSunday);
  ASSERT_EQ(edge.events.size(), 2u);
  EXPECT_EQ(edge.events[0].tune.hz, 100'000);
  EXPECT_EQ(edge.events[1].tune.hz, 30'000'000);
  EXPECT_EQ(edge.left_out, (std::vector<std::string>{"99.999 kHz 0000-0100 (outside the receiver's 0.1 to 30 MHz)",
                                                      "30000.001 kHz 0600-0700 (outside the receiver's 0.1 to 30 MHz)"}));
}

// Counted by hand over the season's 9,391 lines: USB as the Days field on 4
// and as a word of the station on 9, LSB as the Days on 4, -CW as the
// language on 126; the other 9,248 name no mode.
TEST(StationAirings, TheRealSeasonsModes) {
  const Schedule season = ReadFixture("sked-a26.csv");
  ASSERT_EQ(season.entries.size(), 9391u);
  std::map<std::string, int> count;
  for (const ScheduleEntry& e : season.entries) ++count[ModeOfLine(e)];
  const std::map<std::string, int> expected = {{"", 9248}, {"USB", 13}, {"LSB", 4}, {"CW", 126}};
  EXPECT_EQ(count, expected);
}

}  // namespace
}  // namespace korvanta::rec
