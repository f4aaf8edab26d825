#pragma once
// A clock that only moves when told to (or when the program sleeps on it).
#include <cstdint>
#include <functional>

#include "seams/clock.h"

namespace korvanta::testing {

class FakeClock : public Clock {
 public:
  // Starts at 12:00:00.00 of the day, monotonic time 0.
  explicit FakeClock(std::int64_t day_ms = 12LL * 3600 * 1000) : day_start_ms_(day_ms) {}

  TimeOfDay Now() const override;
  std::int64_t MonotonicMs() const override { return now_ms_; }
  // A sleep is a wait: the before-sleep hook runs first, as the real
  // poller runs it.
  void SleepMs(std::int64_t ms) override {
    if (ms > 0) BeforeSleep();
    Advance(ms);
  }
  void SetBeforeSleep(std::function<void()> hook) override { before_sleep_ = std::move(hook); }
  // What every fake that is about to let time pass in a wait calls first.
  void BeforeSleep() {
    if (before_sleep_) before_sleep_();
  }

  void Advance(std::int64_t ms) {
    if (ms > 0) now_ms_ += ms;
  }
  void SetTimeOfDay(int h, int m, int s, int hundredths);
  std::int64_t slept_total_ms() const { return now_ms_; }

 private:
  std::int64_t day_start_ms_;
  std::int64_t now_ms_ = 0;
  std::function<void()> before_sleep_;
};

}  // namespace korvanta::testing
