#pragma once
// Where the panel's schedule comes from: a file that may be replaced while
// the panel runs (a new season comes twice a year).
#include <cstdint>
#include <optional>
#include <string>

#include "desk/schedule_entry.h"

namespace korvanta {

class ScheduleSource {
 public:
  virtual ~ScheduleSource() = default;
  // The schedule as last read; the same object across reloads.
  virtual const Schedule& schedule() const = 0;
  // Looks, every few seconds of `monotonic_ms` at most, whether the file has
  // changed; when it has, reads it again and gives the line to tell on the
  // prompt row. A file that cannot be read keeps the schedule as it was, and
  // that is told once.
  virtual std::optional<std::string> Refresh(std::int64_t monotonic_ms) = 0;
};

}  // namespace korvanta
