#pragma once
// The timer file as korvanta-rec loads it (refused whole, with every bad
// line and any overlap named) and its --list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/rec_memories.h"
#include "desk/schedule_entry.h"
#include "rec/timer_event.h"

namespace korvanta {

// The events, every airing of a station expanded from `schedule`; nothing
// after the reasons were told on standard error.
// "memory N" becomes the memory's frequency, mode and filter.
std::optional<std::vector<rec::TimerEvent>> LoadTimers(const std::string& path, const Schedule* schedule,
                                                       const RecMemories& memories, std::int64_t now_ms);

// The coming events on standard output: next start in UTC and local time.
void ListComing(const std::vector<rec::TimerEvent>& events, std::int64_t now_ms);

}  // namespace korvanta
