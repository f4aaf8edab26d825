#pragma once
// The clock the panel sees: time of day for the status line and the delay
// calibration, a monotonic millisecond count for timed pauses, and a sleep
// that blocks in the operating system. The clock is also where the waits
// keep their time, so it takes the one thing every wait does first.
#include <cstdint>
#include <functional>

#include "base/time_of_day.h"

namespace korvanta {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() const = 0;
  virtual std::int64_t MonotonicMs() const = 0;
  virtual void SleepMs(std::int64_t ms) = 0;
  // `hook` runs before any wait of the program blocks (a key wait, a reply
  // wait, a sleep): the console paints the screen so. Empty for none.
  virtual void SetBeforeSleep(std::function<void()> hook) = 0;
};

}  // namespace korvanta
