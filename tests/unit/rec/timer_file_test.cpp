/*
 * Reads timer files from strings and checks the events and problems that come back. A good line
 * becomes an event and a bad one a problem with its line number, so one mistake does not cost the
 * other lines. Times and durations come out in seconds, frequencies in Hz and weekdays as bits
 * with Monday lowest.
 */
#include "rec/timer_file.h"

#include <gtest/gtest.h>

namespace korvanta::rec {
namespace {

TEST(TimerFile, TheManualsExamplesRead) {
  const TimerFile f = ReadTimerFile(
      "# weekday news\n"
      "VOA News; Mo-Fr; 1600-1630; 4930kHz AM 8000; record\r\n"
      "\n"
      "Night net ; 1245 ; 2330+1h30m ; 7.0105 CW ; listen ; lead=30 pre=10 post=0\n"
      "Once;2027-01-05;0000-2400;memory 7;record\n"
      "Every RA;;;station Radio Australia;record\n");
  ASSERT_TRUE(f.problems.empty()) << f.problems[0].text;
  ASSERT_EQ(f.events.size(), 4u);
  const TimerEvent& voa = f.events[0];
  EXPECT_EQ(voa.name, "VOA News");
  EXPECT_EQ(voa.line, 2);
  EXPECT_EQ(voa.weekdays, 0x1F);
  EXPECT_EQ(voa.start_s, 16 * 3600);
  EXPECT_EQ(voa.duration_s, 1800);
  EXPECT_EQ(voa.tune.hz, 4930000);
  EXPECT_EQ(voa.tune.mode, "AM");
  EXPECT_EQ(voa.tune.filter_hz, 8000);
  EXPECT_TRUE(voa.record);
  // No options on this line, so these are the defaults: 20 s of lead, 15 s before and 15 s after.
  EXPECT_EQ(voa.lead_s, 20);
  EXPECT_EQ(voa.pre_s, 15);
  EXPECT_EQ(voa.post_s, 15);
  const TimerEvent& net = f.events[1];
  EXPECT_EQ(net.line, 4);
  // Days may be digits with Monday as 1: 1245 sets bits 0, 1, 3 and 4, which is 1 + 2 + 8 + 16 =
  // 27.
  EXPECT_EQ(net.weekdays, 0x1B);  // Mo Tu Th Fr
  EXPECT_EQ(net.start_s, 23 * 3600 + 30 * 60);
  EXPECT_EQ(net.duration_s, 5400);
  // Without a unit, 7.0105 is taken as MHz.
  EXPECT_EQ(net.tune.hz, 7010500);
  EXPECT_EQ(net.tune.mode, "CW");
  EXPECT_EQ(net.tune.filter_hz, 0);
  EXPECT_FALSE(net.record);
  EXPECT_EQ(net.lead_s, 30);
  EXPECT_EQ(net.pre_s, 10);
  EXPECT_EQ(net.post_s, 0);
  // A date is kept as days since 1970-01-01.
  EXPECT_EQ(f.events[2].date, 20823);  // 2027-01-05
  // 2400 is the end of the day, so 0000-2400 lasts 24 hours and not zero.
  EXPECT_EQ(f.events[2].duration_s, 86400);
  EXPECT_EQ(f.events[2].tune.kind, TuneKind::kMemory);
  EXPECT_EQ(f.events[2].tune.memory, 7);
  EXPECT_EQ(f.events[3].tune.kind, TuneKind::kStation);
  EXPECT_EQ(f.events[3].tune.station, "Radio Australia");
}

TEST(TimerFile, AnEndBeforeTheStartRunsPastMidnight) {
  const TimerFile f = ReadTimerFile("Late;;2300-0100;6070kHz;record\n");
  ASSERT_EQ(f.events.size(), 1u);
  // An empty days field means all seven days.
  EXPECT_EQ(f.events[0].weekdays, 0x7F);
  EXPECT_EQ(f.events[0].duration_s, 7200);
  // A mode the line does not name stays empty; no default is filled in here.
  EXPECT_EQ(f.events[0].tune.mode, "");
}

TEST(TimerFile, EachBadLineIsNamedAndTheRestStillRead) {
  struct Case {
    const char* line;
    const char* problem_start;
  };
  // Some of these fail on a single detail: 1660 has a minute of 60, +90 lacks a unit, and lead=5
  // is shorter than the default pre=15, so recording would begin before the tuning.
  const Case cases[] = {
      {"A;Mo;1600-1700;9580kHz", "expected NAME;DAYS;TIME;TUNE;ACTION"},
      {";Mo;1600-1700;9580kHz;record", "the event has no name"},
      {"A;irr;1600-1700;9580kHz;record", "days \"irr\""},
      // The schedule's one date and week of the month would be kept as every
      // day and every Saturday: refused, the ISO date is the timer's own.
      {"A;3Jan;1600-1700;9580kHz;record", "days \"3Jan\""},
      {"A;1.Sa;1600-1700;9580kHz;record", "days \"1.Sa\""},
      {"A;2027-02-30;1600-1700;9580kHz;record", "days \"2027-02-30\""},
      {"A;Mo;1660-1700;9580kHz;record", "time \"1660-1700\""},
      {"A;Mo;1600+90;9580kHz;record", "time \"1600+90\""},
      {"A;Mo;1600+25h;9580kHz;record", "an event may last"},
      {"A;Mo;1600-1700;31MHz;record", "\"31MHz\" is not a frequency"},
      {"A;Mo;1600-1700;9580kHz FM;record", "mode \"FM\""},
      {"A;Mo;1600-1700;memory 100;record", "\"memory\" takes"},
      {"A;Mo;1600-1700;9580kHz;tape", "action \"tape\""},
      {"A;Mo;1600-1700;9580kHz;record;lead=5", "pre=15 begins before the tuning"},
      {"A;Mo;1600-1700;9580kHz;record;tail=5", "unknown option \"tail=5\""},
      {"A;Mo;1600-1700;station VOA;record", "every airing of a station"},
  };
  for (const Case& c : cases) {
    const TimerFile f = ReadTimerFile(std::string("Good;;0100-0200;6070kHz;record\n") + c.line + "\n");
    EXPECT_EQ(f.events.size(), 1u) << c.line;
    ASSERT_EQ(f.problems.size(), 1u) << c.line;
    EXPECT_EQ(f.problems[0].line, 2) << c.line;
    // rfind from position 0 tests for a prefix, so the end of a message may change without
    // breaking the case.
    EXPECT_EQ(f.problems[0].text.rfind(c.problem_start, 0), 0u) << c.line << " -> " << f.problems[0].text;
  }
}

TEST(TimerFile, Durations) {
  EXPECT_EQ(DurationSeconds("30m"), 1800);
  EXPECT_EQ(DurationSeconds("1h30m"), 5400);
  EXPECT_EQ(DurationSeconds("90s"), 90);
  // A number with no unit after it spoils the whole duration; the 1h before it is not returned by
  // itself.
  EXPECT_EQ(DurationSeconds("1h5"), std::nullopt);
  EXPECT_EQ(DurationSeconds("h"), std::nullopt);
  EXPECT_EQ(DurationSeconds(""), std::nullopt);
}

}  // namespace
}  // namespace korvanta::rec
