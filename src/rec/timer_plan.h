#pragma once
// Timer events laid out on the UTC time line: each airing with its tuning,
// recording start and end; overlaps found; shared boundaries clipped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rec/timer_event.h"

namespace korvanta::rec {

struct Occurrence {
  std::size_t event = 0;        // index into the events
  std::int64_t start_ms = 0;    // the event's own span, UTC
  std::int64_t end_ms = 0;
  std::int64_t tune_ms = 0;     // with its margins, after clipping
  std::int64_t record_from_ms = 0;
  std::int64_t record_to_ms = 0;
};

// The event has an airing that starts on this UTC day (days since 1970).
bool StartsOnDay(const TimerEvent& e, std::int64_t day);

// Every airing that starts before `to_ms` and ends after `from_ms`, by
// start, with its margins unclipped.
std::vector<Occurrence> Occurrences(const std::vector<TimerEvent>& events, std::int64_t from_ms,
                                    std::int64_t to_ms);

// Neighbours share the receiver: the earlier's post-roll ends where the
// later's tuning begins, and the later's lead and pre-roll never reach back
// before the earlier's end. `sorted` must hold no overlaps.
void ClipMargins(std::vector<Occurrence>& sorted);

// Two events whose spans overlap on some day, the first of them found from
// `now_ms` on (weekly events over the next eight days, dated ones on their
// day, airings from the schedule to the end of their dates, or over 40 days
// for a week of the month and past the days they give way; a year at most): "\"A\" (line 2) overlaps \"B\"
// (line 5) on 2027-01-05 from 13:30 UTC".
std::optional<std::string> OverlapProblem(const std::vector<TimerEvent>& events, std::int64_t now_ms);

}  // namespace korvanta::rec
