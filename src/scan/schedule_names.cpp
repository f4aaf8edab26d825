/*
 * Looks up the stations on the air near a peak in a schedule parsed once, at construction, and
 * joins their names into one label.
 */
#include "scan/schedule_names.h"

#include <algorithm>

#include "base/terminal_safe_text.h"
#include "desk/schedule_lookup.h"
#include "desk/schedule_reader.h"
#include "desk/utc_time.h"

namespace korvanta::scan {
namespace {

constexpr std::size_t kNamesShown = 2;

}  // namespace

ScheduleNames::ScheduleNames(std::string_view schedule_file) : schedule_(ReadSchedule(schedule_file)) {}

std::string ScheduleNames::NameAt(std::int64_t hz, std::int64_t tolerance_hz, std::int64_t utc_ms) const {
  const StationLookup found = LookUpStations(schedule_, hz, tolerance_hz, UtcMinuteOf(utc_ms));
  std::string names;
  // The limit counts stations looked at, not names kept. A name already contained in the text is
  // skipped: "BBC" after "BBC World" adds nothing.
  for (std::size_t i = 0; i < found.on_air.size() && i < kNamesShown; ++i) {
    const std::string name = TerminalSafeText(found.on_air[i]->station);
    if (name.empty() || names.find(name) != std::string::npos) continue;
    names += (names.empty() ? "" : " / ") + name;
  }
  return names;
}

std::int64_t PeakToleranceHz(std::int64_t step_hz) {
  return std::clamp<std::int64_t>(step_hz / 2, ToleranceHz("USB"), ToleranceHz("AM"));
}

}  // namespace korvanta::scan
