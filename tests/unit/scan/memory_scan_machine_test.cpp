// The memory scan's stop and resume decisions against signal patterns: a
// channel tuned at 0 ms and read every 100 ms from 100 ms on, as a scan
// through the panel reads it (a fresh poll each time).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scan/memory_scan_machine.h"

namespace korvanta::scan {
namespace {

constexpr double kOn = 0;       // dB over S9: a good signal
constexpr double kOff = -40;    // the noise
constexpr std::int64_t kPollMs = 100;

// A level that is kOn inside any of the spans [from, to) and kOff outside.
struct Span {
  std::int64_t from, to;
};
std::function<double(std::int64_t)> OnDuring(std::vector<Span> spans, double off = kOff) {
  return [spans, off](std::int64_t t) {
    for (const Span& s : spans) {
      if (t >= s.from && t < s.to) return kOn;
    }
    return off;
  };
}

struct Outcome {
  bool stopped = false;
  std::int64_t stop_ms = -1;   // the reading that stopped the scan
  std::int64_t end_ms = -1;    // the reading after which the scan went on
  ResumeReason reason = ResumeReason::kNone;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "stopped " << o.stopped << " at " << o.stop_ms << ", on at " << o.end_ms << " reason "
             << static_cast<int>(o.reason);
}

Outcome RunChannel(const MemoryScanTimes& times, const std::function<double(std::int64_t)>& level) {
  MemoryScanMachine machine(times);
  machine.Tuned(0);
  Outcome o;
  for (std::int64_t t = kPollMs; t <= 120'000; t += kPollMs) {
    const ScanStep step = machine.Reading(t, level(t));
    if (machine.stopped() && !o.stopped) {
      o.stopped = true;
      o.stop_ms = machine.stop_at_ms();
    }
    if (step == ScanStep::kMoveOn || step == ScanStep::kResume) {
      o.end_ms = t;
      o.reason = machine.resume_reason();
      return o;
    }
  }
  return o;  // still there after two minutes
}

MemoryScanTimes Times(std::function<void(MemoryScanTimes&)> change = {}) {
  MemoryScanTimes t;
  t.open_db = -10;  // close at -13
  if (change) change(t);
  return t;
}

struct Case {
  const char* name;
  MemoryScanTimes times;
  std::function<double(std::int64_t)> level;
  Outcome expected;
};

TEST(MemoryScanMachine, SignalPatternsAgainstStopAndResumeTimes) {
  const std::vector<Case> cases = {
      {"nothing on: one look past the gaze time, then on", Times(), OnDuring({}), {false, -1, 100, ResumeReason::kNone}},
      {"a longer gaze looks until it has passed", Times([](auto& t) { t.gaze_ms = 350; }), OnDuring({}),
       {false, -1, 400, ResumeReason::kNone}},
      {"a carrier already on at the first look: stop at the second reading, dead time from its end",
       Times(), OnDuring({{-5000, 20'000}}), {true, 200, 28'000, ResumeReason::kDead}},
      {"one reading confirms when asked to", Times([](auto& t) { t.confirm = 1; }), OnDuring({{-5000, 20'000}}),
       {true, 100, 28'000, ResumeReason::kDead}},
      {"a fade shorter than the dead time is bridged; dead time from the last drop",
       Times(), OnDuring({{-5000, 5000}, {7000, 20'000}}), {true, 200, 28'000, ResumeReason::kDead}},
      {"a fade longer than the dead time ends the stop 8 s after the drop", Times(),
       OnDuring({{-5000, 5000}, {15'000, 20'000}}), {true, 200, 13'000, ResumeReason::kDead}},
      {"a 30 ms pulse between two readings is never seen", Times(), OnDuring({{150, 180}}),
       {false, -1, 100, ResumeReason::kNone}},
      {"a 30 ms pulse under one reading is not confirmed by the next", Times(), OnDuring({{90, 120}}),
       {false, -1, 200, ResumeReason::kNone}},
      {"pulses under every third reading never make two in a row", Times([](auto& t) { t.gaze_ms = 1000; }),
       OnDuring({{290, 320}, {590, 620}, {890, 920}}), {false, -1, 1000, ResumeReason::kNone}},
      {"a signal that comes up while looking within the gaze time", Times([](auto& t) { t.gaze_ms = 1000; }),
       OnDuring({{450, 3000}}), {true, 600, 11'000, ResumeReason::kDead}},
      {"a dwell time ends a stop on a carrier that holds", Times([](auto& t) { t.dwell_ms = 5000; }),
       OnDuring({{-5000, 60'000}}), {true, 200, 5200, ResumeReason::kDwell}},
      {"a dwell longer than carrier plus dead time: the dead time ends it",
       Times([](auto& t) { t.dwell_ms = 29'000; }), OnDuring({{-5000, 3000}}), {true, 200, 11'000, ResumeReason::kDead}},
      {"dwell 0: the stop is noted and the scan goes on at once", Times([](auto& t) { t.dwell_ms = 0; }),
       OnDuring({{-5000, 60'000}}), {true, 200, 200, ResumeReason::kDwell}},
      {"dead 0: on at the first reading below the close level", Times([](auto& t) { t.dead_ms = 0; }),
       OnDuring({{-5000, 3000}}), {true, 200, 3000, ResumeReason::kDead}},
      {"dead inf and dwell inf: a stop for good once the carrier is gone",
       Times([](auto& t) { t.dead_ms.reset(); }), OnDuring({{-5000, 3000}}), {true, 200, -1, ResumeReason::kNone}},
      {"the longest linger ends a stop on a carrier that never drops",
       Times([](auto& t) { t.max_linger_ms = 10'000; }), OnDuring({{-5000, 200'000}}),
       {true, 200, 10'200, ResumeReason::kMaxLinger}},
      // After the stop the level sits at -11: below open, above close (-13).
      {"a level between close and open holds the stop (hysteresis)",
       Times([](auto& t) { t.max_linger_ms = 20'000; }),
       [](std::int64_t t) { return t < 3000 ? kOn : -11.0; }, {true, 200, 20'200, ResumeReason::kMaxLinger}},
      {"noise just below open never stops the scan", Times(), OnDuring({}, -10.5),
       {false, -1, 100, ResumeReason::kNone}},
      // Dropped below close at 3000; back between close and open is not a
      // return, so the dead time runs on from 3000.
      {"a return that only reaches the hysteresis band does not cancel the dead time", Times(),
       [](std::int64_t t) { return t < 3000 ? kOn : t < 5000 ? -20.0 : -11.0; },
       {true, 200, 11'000, ResumeReason::kDead}},
      {"a level exactly at open counts as open", Times(), OnDuring({}, -10), {true, 200, -1, ResumeReason::kNone}},
  };
  for (const Case& c : cases) EXPECT_EQ(RunChannel(c.times, c.level), c.expected) << c.name;
}

// Time alone ends a dwell or a linger between readings; the dead time
// needs the reading that saw the drop.
TEST(MemoryScanMachine, TimeAloneEndsADwell) {
  MemoryScanMachine machine(Times([](auto& t) { t.dwell_ms = 1000; }));
  machine.Tuned(0);
  EXPECT_EQ(machine.Reading(100, kOn), ScanStep::kReadAgain);
  EXPECT_EQ(machine.Reading(200, kOn), ScanStep::kStop);
  EXPECT_EQ(machine.Tick(1199), ScanStep::kReadAgain);
  EXPECT_EQ(machine.Tick(1200), ScanStep::kResume);
  EXPECT_EQ(machine.resume_reason(), ResumeReason::kDwell);
  // A new channel starts afresh.
  machine.Tuned(1300);
  EXPECT_FALSE(machine.stopped());
  EXPECT_EQ(machine.Reading(1400, kOff), ScanStep::kMoveOn);
}

}  // namespace
}  // namespace korvanta::scan
