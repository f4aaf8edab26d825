#pragma once
// "Every airing of a station": the schedule's lines for it made timer
// events, one receiver's worth (of airings at the same time on several
// frequencies, the first in the file is kept).
#include <string>
#include <vector>

#include "desk/schedule_entry.h"
#include "rec/timer_event.h"

namespace korvanta::rec {

struct Expanded {
  std::vector<TimerEvent> events;
  std::vector<std::string> left_out;  // "9590 kHz 1300-1400 (at the same time as 9580 kHz)"
};

// Events of kind kStation replaced by their airings; the others as they
// are. A station the schedule does not have gives no events and a line in
// left_out.
Expanded ExpandStations(const std::vector<TimerEvent>& events, const Schedule& schedule, std::int64_t now_ms);

}  // namespace korvanta::rec
