#pragma once
// The clock the panel sees: time of day for the status line and the delay
// calibration, a monotonic millisecond count for timed pauses, and a sleep
// that blocks in the operating system.
#include <cstdint>

#include "base/time_of_day.h"

namespace korvanta {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() const = 0;
  virtual std::int64_t MonotonicMs() const = 0;
  virtual void SleepMs(std::int64_t ms) = 0;
};

}  // namespace korvanta
