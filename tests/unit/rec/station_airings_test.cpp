#include "rec/station_airings.h"

#include <gtest/gtest.h>

#include "rec/timer_file.h"

namespace korvanta::rec {
namespace {

constexpr std::int64_t kSunday = 20821LL * 86'400'000;  // 2027-01-03 00:00 UTC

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

}  // namespace
}  // namespace korvanta::rec
