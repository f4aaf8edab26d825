#pragma once
// The UTC days a schedule line's dates stand for. The file writes its dates
// without a year (DDMM, "3Jan"); a schedule is read in its own season, so
// each date is taken in the year that puts it nearest the day it is read.
#include <cstdint>
#include <limits>

#include "desk/schedule_entry.h"

namespace korvanta::rec {

struct LineDays {
  std::int64_t first = std::numeric_limits<std::int64_t>::min();  // days since 1970-01-01
  std::int64_t last = std::numeric_limits<std::int64_t>::max();
};

// One date in Days: that day alone. Start and Stop: from the Start before
// the Stop to the Stop; a Start alone holds for a season (215 days) after
// it, a Stop alone for one before it. No dates: no bounds.
LineDays DaysOfLine(const ScheduleEntry& line, std::int64_t today);

}  // namespace korvanta::rec
