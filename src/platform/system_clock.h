#pragma once
// The system's clock: local time of day, a monotonic count, and sleeps that
// block in the operating system.
#include "seams/clock.h"

namespace korvanta {

class SystemClock : public Clock {
 public:
  TimeOfDay Now() const override;
  std::int64_t MonotonicMs() const override;
  void SleepMs(std::int64_t ms) override;
};

}  // namespace korvanta
