#pragma once
// Who is on the air near a frequency at a UTC minute.
#include <cstdint>
#include <string_view>
#include <vector>

#include "desk/schedule_entry.h"
#include "desk/utc_time.h"

namespace korvanta {

// How far from the tuned frequency a schedule's frequency still counts:
// 2 kHz in AM, 0.5 kHz in the sideband and CW modes.
std::int64_t ToleranceHz(std::string_view mode_name);

// True when the entry has a transmission that starts on that UTC day (days
// since 1970-01-01): its weekdays, its week of the month, its one date, its
// validity dates (read on the year's circle, without a year).
bool StartsOn(const ScheduleEntry& entry, std::int64_t day);

// True when the entry is on the air at that minute. A span past midnight
// belongs to the day it starts on, for its weekdays and its dates alike.
bool OnAir(const ScheduleEntry& entry, const UtcMinute& at);

struct StationLookup {
  // On the air now, nearest frequency first, then those with known days,
  // then file order.
  std::vector<const ScheduleEntry*> on_air;
  // When none is on: the one that starts soonest (within a year), with the
  // minute it starts; nullptr when no entry lies within the tolerance.
  const ScheduleEntry* next = nullptr;
  UtcMinute next_start;
  bool any_near = false;  // some entry lies within the tolerance
};

// The entries within `tolerance_hz` of `hz` (inclusive). Entries must be
// ordered by frequency, as ReadSchedule leaves them.
StationLookup LookUpStations(const Schedule& schedule, std::int64_t hz,
                             std::int64_t tolerance_hz, const UtcMinute& at);

}  // namespace korvanta
