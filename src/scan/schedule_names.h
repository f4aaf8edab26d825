#pragma once
// Station names for a scan's peaks from a broadcast schedule (EiBi's CSV).
#include <string_view>

#include "desk/schedule_entry.h"
#include "scan/station_names.h"

namespace korvanta::scan {

class ScheduleNames : public StationNames {
 public:
  explicit ScheduleNames(std::string_view schedule_file);
  // The stations on the air then, best match first, at most two, joined
  // by " / " and printable whatever the file's encoding.
  std::string NameAt(std::int64_t hz, std::int64_t tolerance_hz, std::int64_t utc_ms) const override;
  const Schedule& schedule() const { return schedule_; }

 private:
  Schedule schedule_;
};

// How near a peak a schedule's frequency must be: half the scan's step,
// between the sideband and the AM tolerance of the schedule's lookup.
std::int64_t PeakToleranceHz(std::int64_t step_hz);

}  // namespace korvanta::scan
