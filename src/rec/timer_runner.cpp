/*
 * Keeps a rolling plan of airings and moves each through its phases as the time given to Due
 * advances; no clock is read here. The constructor enters dated events already over and airings
 * under way, and Extend adds the following ones up to two days ahead. covered_to_ms_ marks how far
 * starts have been entered, so that none is entered twice. Due carries the plan forward and drops
 * what is done, and NextDueMs says when to call it again.
 */
#include "rec/timer_runner.h"

#include <algorithm>

namespace korvanta::rec {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kLateMs = 1000;

}  // namespace

TimerRunner::TimerRunner(std::vector<TimerEvent> events, std::int64_t since_ms)
    : events_(std::move(events)), covered_to_ms_(since_ms) {
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const TimerEvent& e = events_[i];
    if (!e.date) continue;
    const std::int64_t start = *e.date * kDayMs + e.start_s * 1000;
    // A dated event not yet over is found by Occurrences, here or in Extend. One that is over
    // enters as pending, so the first Due reports it missed.
    if (start + e.duration_s * 1000 > since_ms) continue;
    Occurrence o;
    o.event = i;
    o.start_ms = start;
    o.end_ms = start + e.duration_s * 1000;
    o.tune_ms = o.record_from_ms = o.start_ms;
    o.record_to_ms = o.end_ms;
    plan_.push_back({o, Phase::kPending});
  }
  // Airings already under way count from their start.
  for (const Occurrence& o : Occurrences(events_, since_ms, since_ms + 1)) plan_.push_back({o, Phase::kPending});
  // The window of one millisecond took the airings started by `since_ms` and still running; Extend
  // goes on with starts from the next millisecond.
  covered_to_ms_ = since_ms + 1;
  Extend(since_ms);
}

void TimerRunner::Extend(std::int64_t now_ms) {
  const std::int64_t wanted = now_ms + 2 * kDayMs;
  if (wanted <= covered_to_ms_) return;
  for (const Occurrence& o : Occurrences(events_, covered_to_ms_, wanted)) {
    // Occurrences also returns airings that began earlier and still run; those are in the plan
    // already.
    if (o.start_ms >= covered_to_ms_) plan_.push_back({o, Phase::kPending});
  }
  covered_to_ms_ = wanted;
  std::stable_sort(plan_.begin(), plan_.end(),
                   [](const Planned& a, const Planned& b) { return a.o.start_ms < b.o.start_ms; });
  // Margins clipped afresh: a newly known airing may follow the last one.
  for (std::size_t i = 1; i < plan_.size(); ++i) {
    Occurrence& earlier = plan_[i - 1].o;
    Occurrence& later = plan_[i].o;
    // An airing already tuned keeps its times. A pending one can still shorten the recording
    // before it, even while that runs.
    if (plan_[i].phase != Phase::kPending) continue;
    const TimerEvent& e = events_[later.event];
    later.tune_ms = std::max(later.start_ms - e.lead_s * 1000, earlier.end_ms);
    later.record_from_ms = std::max(later.start_ms - e.pre_s * 1000, later.tune_ms);
    earlier.record_to_ms = std::min(earlier.end_ms + events_[earlier.event].post_s * 1000, later.tune_ms);
  }
}

// The steps are separate tests, so one call can bring several: first called at 13:05 for a
// recording from 13:00 to 13:30, it gives the tuning and the recording start, both late. With the
// plan in order of start and clipped, an airing's stop comes before the next one's tuning.
std::vector<TimerAction> TimerRunner::Due(std::int64_t now_ms) {
  Extend(now_ms);
  std::vector<TimerAction> due;
  for (Planned& p : plan_) {
    const Occurrence& o = p.o;
    const bool record = events_[o.event].record;
    if (p.phase == Phase::kPending && now_ms >= o.end_ms) {
      due.push_back({TimerStep::kMissed, o, true});
      p.phase = Phase::kDone;
      continue;
    }
    if (p.phase == Phase::kPending && now_ms >= o.tune_ms) {
      due.push_back({TimerStep::kTune, o, now_ms > o.start_ms + kLateMs});
      p.phase = Phase::kTuned;
    }
    if (p.phase == Phase::kTuned && record && now_ms >= o.record_from_ms) {
      due.push_back({TimerStep::kStartRecording, o, now_ms > o.start_ms + kLateMs});
      p.phase = Phase::kRecording;
    }
    // A recording runs on through its post-roll; a listen event stops at its own end.
    const std::int64_t to = record ? o.record_to_ms : o.end_ms;
    if ((p.phase == Phase::kTuned || p.phase == Phase::kRecording) && now_ms >= to) {
      due.push_back({p.phase == Phase::kRecording ? TimerStep::kStopRecording : TimerStep::kEnd, o, false});
      p.phase = Phase::kDone;
    }
  }
  std::erase_if(plan_, [](const Planned& p) { return p.phase == Phase::kDone; });
  return due;
}

std::optional<std::int64_t> TimerRunner::NextDueMs() const {
  std::optional<std::int64_t> next;
  const auto consider = [&](std::int64_t at) { next = next ? std::min(*next, at) : at; };
  for (const Planned& p : plan_) {
    const bool record = events_[p.o.event].record;
    switch (p.phase) {
      case Phase::kPending: consider(p.o.tune_ms); break;
      case Phase::kTuned: consider(record ? p.o.record_from_ms : p.o.end_ms); break;
      case Phase::kRecording: consider(p.o.record_to_ms); break;
      case Phase::kDone: break;
    }
  }
  // A day after the plan was last extended, so Due is called and finds new airings even when none
  // is near.
  if (!events_.empty()) consider(covered_to_ms_ - kDayMs);
  return next;
}

// Does not extend the plan, so it shows what the constructor or the last Due left there.
std::vector<Occurrence> TimerRunner::Coming() const {
  std::vector<Occurrence> out;
  for (const Planned& p : plan_) out.push_back(p.o);
  return out;
}

}  // namespace korvanta::rec
