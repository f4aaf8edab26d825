#pragma once
// The timer file: one event a line, fields split by ';' as in the schedule
//   NAME ; DAYS ; TIME ; TUNE ; ACTION [; OPTIONS]
// DAYS: empty or "daily", the schedule's forms ("Mo-Fr", "Sa,Su", "1245"),
//       or one date "2027-01-05".
// TIME: "HHMM-HHMM" (an end at or before the start is the next day) or
//       "HHMM+DURATION" ("+30m", "+1h30m", "+90s"), UTC.
// TUNE: "FREQUENCY [MODE [FILTER]]" ("9580kHz AM 8000"), "memory N", or
//       "station NAME" (every airing of it in the schedule: DAYS and TIME
//       then stay empty).
// ACTION: "record" or "listen".
// OPTIONS: "lead=S pre=S post=S", seconds.
// '#' starts a comment line; blank lines are skipped.
#include <string>
#include <string_view>
#include <vector>

#include "rec/timer_event.h"

namespace korvanta::rec {

struct TimerFileProblem {
  int line = 0;
  std::string text;
};

struct TimerFile {
  std::vector<TimerEvent> events;
  std::vector<TimerFileProblem> problems;  // a file with any is refused
};

TimerFile ReadTimerFile(std::string_view bytes);

// "+1h30m" without its '+': seconds, or nothing.
std::optional<std::int64_t> DurationSeconds(std::string_view text);

}  // namespace korvanta::rec
