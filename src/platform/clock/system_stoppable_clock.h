#pragma once
// The system's clocks for a companion program, and Ctrl+C or SIGTERM as its
// request to stop.
#include <cstdint>

#include "platform/signals/stop_request.h"
#include "seams/stoppable_clock.h"

namespace korvanta {

class SystemStoppableClock : public StoppableClock {
 public:
  explicit SystemStoppableClock(const StopRequest& stop) : stop_(stop) {}
  std::int64_t UtcMs() const override;
  std::int64_t MonotonicMs() const override;
  bool Wait(std::int64_t ms) override { return stop_.Wait(ms); }
  bool StopAsked() const override { return stop_.Asked(); }

 private:
  const StopRequest& stop_;
};

}  // namespace korvanta
