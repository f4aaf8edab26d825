#pragma once
// The prompt-row lines that tell how a schedule was read.
#include <string>

#include "desk/schedule_entry.h"

namespace korvanta {

// At start, only when lines were left out: " Schedule: 3 lines not read
// (the first is line 17)."; empty when every line was read.
std::string ScheduleStartMessage(const Schedule& schedule);

// After a reload, always: " Schedule reloaded: 9391 lines read." and the
// lines left out, if any.
std::string ScheduleReloadedMessage(const Schedule& schedule);

// A changed file that could not be read: " Schedule not reloaded: REASON."
std::string ScheduleNotReloadedMessage(const std::string& reason);

}  // namespace korvanta
