#pragma once
// "Every airing of a station": the schedule's lines for it made timer
// events, on the dates each line holds and in the mode it implies (AM when
// it names none), one receiver's worth: of airings at the same time on
// several frequencies the first in the file is kept, and a line bound to
// dates gives way only on the days it meets one already taken.
#include <string>
#include <vector>

#include "desk/schedule_entry.h"
#include "rec/timer_event.h"

namespace korvanta::rec {

struct Expanded {
  std::vector<TimerEvent> events;
  // "9590 kHz 1300-1400 (it overlaps an airing already taken)", "... (its
  // dates ended on 2026-10-31)", "... on 2027-03-01 (it overlaps ...)".
  std::vector<std::string> left_out;
};

// Events of kind kStation replaced by their airings; the others as they
// are. A station the schedule does not have gives no events and a line in
// left_out; so does a line with no airing left from `now_ms` on.
Expanded ExpandStations(const std::vector<TimerEvent>& events, const Schedule& schedule, std::int64_t now_ms);

}  // namespace korvanta::rec
