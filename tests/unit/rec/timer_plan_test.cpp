/*
 * Checks timers from the plan to its execution. Occurrences turns events into airings with
 * margins, ClipMargins trims those that run into a neighbour, and OverlapProblem names airings
 * that truly collide. TimerRunner then hands out the steps that have come due. Time is passed in
 * as plain numbers, so sleeping through an airing or a clock that jumps is just a larger argument
 * to Due.
 */
#include <gtest/gtest.h>

#include "rec/timer_file.h"
#include "rec/timer_plan.h"
#include "rec/timer_runner.h"

namespace korvanta::rec {
namespace {

constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kSunday = 20821 * kDay;   // 2027-01-03 00:00 UTC
constexpr std::int64_t kTuesday = 20823 * kDay;  // 2027-01-05 00:00 UTC

// Takes the time as written, so 1630 is split into 16 hours and 30 minutes, not counted as 1630
// minutes.
constexpr std::int64_t At(std::int64_t day, int hhmm, int seconds = 0) {
  return day + (hhmm / 100 * 3600 + hhmm % 100 * 60 + seconds) * 1000LL;
}

std::vector<TimerEvent> Events(const char* text) {
  TimerFile f = ReadTimerFile(text);
  // EXPECT and not ASSERT, since a fatal assertion returns without a value and won't compile in a
  // function that has to return one.
  EXPECT_TRUE(f.problems.empty()) << (f.problems.empty() ? "" : f.problems[0].text);
  return f.events;
}

// The part of a TimerAction that the runner tests compare; the times are left out.
struct Step {
  TimerStep step;
  std::size_t event;
  bool late;
};

std::vector<Step> Steps(const std::vector<TimerAction>& actions) {
  std::vector<Step> out;
  for (const TimerAction& a : actions) out.push_back({a.step, a.occurrence.event, a.late});
  return out;
}

bool operator==(const Step& a, const Step& b) {
  return a.step == b.step && a.event == b.event && a.late == b.late;
}

using enum TimerStep;

TEST(TimerPlan, AnAiringWithItsMarginsOnItsDaysOnly) {
  const auto events = Events("VOA;Mo-Fr;1600-1630;4930kHz;record\n");
  const std::vector<Occurrence> o = Occurrences(events, kSunday, kSunday + 3 * kDay);
  ASSERT_EQ(o.size(), 2u);  // not on Sunday: Monday and Tuesday
  EXPECT_EQ(o[0].start_ms, At(kSunday + kDay, 1600));
  // From the defaults: tuned 20 s before 16:00, recorded from 15 s before it until 15 s after
  // 16:30.
  EXPECT_EQ(o[0].tune_ms, At(kSunday + kDay, 1559, 40));
  EXPECT_EQ(o[0].record_from_ms, At(kSunday + kDay, 1559, 45));
  EXPECT_EQ(o[0].record_to_ms, At(kSunday + kDay, 1630, 15));
  EXPECT_EQ(o[1].start_ms, At(kTuesday, 1600));
}

TEST(TimerPlan, NeighboursShareTheBoundary) {
  struct Case {
    const char* file;
    std::int64_t earlier_to, later_tune, later_from;
  };
  // In the second case A ends at 16:29:50 and B starts at 16:30, too close for the margins. A
  // loses its post-roll, and B's tuning and pre-roll begin at A's end. In the third the 60 s gap
  // has room for 15 s after and 20 s before, so nothing is trimmed.
  const Case cases[] = {
      {"A;;1600-1630;6070kHz;record\nB;;1630-1700;9580kHz;record\n", At(kSunday, 1630), At(kSunday, 1630),
       At(kSunday, 1630)},
      {"A;;1600+29m50s;6070kHz;record\nB;;1630-1700;9580kHz;record\n", At(kSunday, 1629, 50), At(kSunday, 1629, 50),
       At(kSunday, 1629, 50)},
      {"A;;1600-1630;6070kHz;record\nB;;1631-1700;9580kHz;record\n", At(kSunday, 1630, 15), At(kSunday, 1630, 40),
       At(kSunday, 1630, 45)},
  };
  for (const Case& c : cases) {
    const auto events = Events(c.file);
    std::vector<Occurrence> o = Occurrences(events, kSunday, kSunday + kDay);
    ASSERT_EQ(o.size(), 2u) << c.file;
    ClipMargins(o);
    EXPECT_EQ(o[0].record_to_ms, c.earlier_to) << c.file;
    EXPECT_EQ(o[1].tune_ms, c.later_tune) << c.file;
    EXPECT_EQ(o[1].record_from_ms, c.later_from) << c.file;
    // Margins that meet are not a conflict; the airings themselves have to overlap.
    EXPECT_FALSE(OverlapProblem(events, kSunday)) << c.file;
  }
}

TEST(TimerPlan, OverlapsAreNamedBoth) {
  struct Case {
    const char* file;
    const char* problem;
  };
  // The date named is that of the collision: Night starts on Monday the 4th but meets Morning on
  // Tuesday the 5th. Far lies eight weeks after kSunday, so looking one week ahead would not find
  // it.
  const Case cases[] = {
      {"A;;1600-1630;6070kHz;record\nC;;1620-1640;9580kHz;record\n",
       "\"A\" (line 1) overlaps \"C\" (line 2) on 2027-01-03 from 16:20 UTC"},
      {"Night;Mo;2300-0100;6070kHz;record\n# a comment\nMorning;Tu;0030+10m;9580kHz;listen\n",
       "\"Night\" (line 1) overlaps \"Morning\" (line 3) on 2027-01-05 from 00:30 UTC"},
      {"Far;2027-03-01;1200-1300;6070kHz;record\nDaily;;1259-1400;9580kHz;record\n",
       "\"Far\" (line 1) overlaps \"Daily\" (line 2) on 2027-03-01 from 12:59 UTC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OverlapProblem(Events(c.file), kSunday).value_or("none"), c.problem) << c.file;
  }
}

TEST(TimerRunner, TunesRecordsAndStopsOnTime) {
  TimerRunner runner(Events("VOA;Tu;1600-1630;4930kHz;record\n"), At(kTuesday, 1500));
  EXPECT_EQ(runner.NextDueMs(), At(kTuesday, 1559, 40));
  // One second early gives nothing. Once a step has been handed out, NextDueMs moves on to the
  // following one.
  EXPECT_TRUE(runner.Due(At(kTuesday, 1559, 39)).empty());
  EXPECT_EQ(Steps(runner.Due(At(kTuesday, 1559, 40))), (std::vector<Step>{{kTune, 0, false}}));
  EXPECT_EQ(runner.NextDueMs(), At(kTuesday, 1559, 45));
  EXPECT_EQ(Steps(runner.Due(At(kTuesday, 1559, 45))), (std::vector<Step>{{kStartRecording, 0, false}}));
  EXPECT_EQ(runner.NextDueMs(), At(kTuesday, 1630, 15));
  EXPECT_EQ(Steps(runner.Due(At(kTuesday, 1630, 15))), (std::vector<Step>{{kStopRecording, 0, false}}));
}

TEST(TimerRunner, LateInsideTheWindowAndMissedAfterIt) {
  struct Case {
    const char* what;
    std::int64_t since, now;
    std::vector<Step> expected;
  };
  // Late is judged by the airing's start, not by its margins: at 15:59:50 the tuning time has
  // passed, but 16:00 has not. At 16:30:05 the post-roll is still running, yet the airing is over,
  // so a single kMissed replaces all of its steps.
  const Case cases[] = {
      {"started during the airing", At(kTuesday, 1610), At(kTuesday, 1610),
       {{kTune, 0, true}, {kStartRecording, 0, true}}},
      {"started in the lead", At(kTuesday, 1559, 50), At(kTuesday, 1559, 50),
       {{kTune, 0, false}, {kStartRecording, 0, false}}},
      {"the clock jumped over it", At(kTuesday, 1500), At(kTuesday, 1631), {{kMissed, 0, true}}},
      {"asleep until its post-roll", At(kTuesday, 1500), At(kTuesday, 1630, 5), {{kMissed, 0, true}}},
  };
  for (const Case& c : cases) {
    TimerRunner runner(Events("VOA;Tu;1600-1630;4930kHz;record\n"), c.since);
    EXPECT_EQ(Steps(runner.Due(c.now)), c.expected) << c.what;
  }
}

TEST(TimerRunner, AOneOffThatPassedBeforeTheStartIsReportedMissed) {
  TimerRunner runner(Events("Once;2027-01-02;1200-1300;6070kHz;record\nDaily;;1400-1410;9580kHz;listen\n"),
                     At(kSunday, 1300));
  // The one-off ended a day before the runner started and is still reported. Daily's airing of
  // that same day is not, since it comes round again.
  EXPECT_EQ(Steps(runner.Due(At(kSunday, 1300))), (std::vector<Step>{{kMissed, 0, true}}));
  EXPECT_EQ(Steps(runner.Due(At(kSunday, 1359, 40))), (std::vector<Step>{{kTune, 1, false}}));
  // A listen event has no recording steps and no post-roll: it ends at 14:10 sharp with kEnd.
  EXPECT_EQ(Steps(runner.Due(At(kSunday, 1410))), (std::vector<Step>{{kEnd, 1, false}}));
}

TEST(TimerRunner, BackToBackStopsTheEarlierBeforeTuningTheLater) {
  TimerRunner runner(Events("A;;1600-1630;6070kHz;record\nB;;1630-1700;9580kHz;record\n"), At(kSunday, 1000));
  // Takes A's tuning and recording start out of the way, so the next call returns just what falls
  // due at 16:30.
  runner.Due(At(kSunday, 1559, 45));
  // The order matters as there is one receiver: tuning to B before A's recording stopped would put
  // B's signal into A's file.
  EXPECT_EQ(Steps(runner.Due(At(kSunday, 1630))),
            (std::vector<Step>{{kStopRecording, 0, false}, {kTune, 1, false}, {kStartRecording, 1, false}}));
}

}  // namespace
}  // namespace korvanta::rec
