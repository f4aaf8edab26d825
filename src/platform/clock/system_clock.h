#pragma once
// The system's clock: local time of day, a monotonic count, and sleeps that
// block in the operating system.
#include "platform/wait/poller.h"
#include "seams/clock.h"

namespace korvanta {

class SystemClock : public Clock {
 public:
  TimeOfDay Now() const override;
  std::int64_t MonotonicMs() const override;
  void SleepMs(std::int64_t ms) override;

  // A sleep also serves these descriptors (the network control port).
  void set_shared_wait(SharedWait* shared) { shared_ = shared; }

 private:
  SharedWait* shared_ = nullptr;
};

}  // namespace korvanta
