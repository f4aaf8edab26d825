#pragma once
// What the timers want done at a moment: tune, start or stop a recording,
// or own up to an airing that passed while nothing ran.
#include <cstdint>
#include <optional>
#include <vector>

#include "rec/timer_plan.h"

namespace korvanta::rec {

enum class TimerStep { kTune, kStartRecording, kStopRecording, kEnd, kMissed };

struct TimerAction {
  TimerStep step = TimerStep::kTune;
  Occurrence occurrence;
  // The recording (or a listen event's tuning) began more than a second
  // after the event's start.
  bool late = false;
};

class TimerRunner {
 public:
  // Airings that end before `since_ms` are not due, except one-off (dated)
  // events, which are reported missed at the first Due.
  TimerRunner(std::vector<TimerEvent> events, std::int64_t since_ms);

  // Everything due at `now_ms`, in the order to carry it out.
  std::vector<TimerAction> Due(std::int64_t now_ms);
  // The next moment something falls due; nothing when no event remains.
  std::optional<std::int64_t> NextDueMs() const;
  // The coming airings (those not done), clipped, by start.
  std::vector<Occurrence> Coming() const;
  const std::vector<TimerEvent>& events() const { return events_; }

 private:
  enum class Phase { kPending, kTuned, kRecording, kDone };
  struct Planned {
    Occurrence o;
    Phase phase = Phase::kPending;
  };
  void Extend(std::int64_t now_ms);

  std::vector<TimerEvent> events_;
  std::vector<Planned> plan_;
  std::int64_t covered_to_ms_;
};

}  // namespace korvanta::rec
