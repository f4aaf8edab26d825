/*
 * Gives a scan wall-clock time, steady time for intervals, and waits tied to one StopRequest.
 */
#pragma once
// The scans' time: the system's clocks, and waits that end on Ctrl+C.
#include <chrono>

#include "platform/signals/stop_request.h"
#include "scan/scan_clock.h"

namespace korvanta {

class SystemScanClock : public scan::ScanClock {
 public:
  explicit SystemScanClock(const StopRequest& stop) : stop_(stop) {}
  std::int64_t UtcMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
  }
  // Counts from an arbitrary point and does not jump when the system time is set, so only the
  // difference between two readings means anything.
  std::int64_t MonotonicMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  bool Wait(std::int64_t ms) override { return stop_.Wait(ms); }
  bool StopAsked() const override { return stop_.Asked(); }

 private:
  // Held by reference: the request must outlive this clock.
  const StopRequest& stop_;
};

}  // namespace korvanta
