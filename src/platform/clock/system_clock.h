#pragma once
// The system's clock: local time of day, and the poller's monotonic count and
// waits, so that a sleep also serves every source and paints first.
#include "platform/wait/poller.h"
#include "seams/clock.h"

namespace korvanta {

class SystemClock : public Clock {
 public:
  explicit SystemClock(Poller& poller) : poller_(poller) {}

  TimeOfDay Now() const override;
  std::int64_t MonotonicMs() const override { return poller_.NowMs(); }
  void SleepMs(std::int64_t ms) override;
  void SetBeforeSleep(std::function<void()> hook) override {
    poller_.SetBeforeSleep(std::move(hook));
  }

 private:
  Poller& poller_;
};

}  // namespace korvanta
