#pragma once
// Time as a scan sees it, and the operator's request to stop.
#include <cstdint>

namespace korvanta::scan {

class ScanClock {
 public:
  virtual ~ScanClock() = default;
  virtual std::int64_t UtcMs() const = 0;
  virtual std::int64_t MonotonicMs() const = 0;
  // Blocks for `ms`; false as soon as a stop is asked for (at once if it
  // already was).
  virtual bool Wait(std::int64_t ms) = 0;
  virtual bool StopAsked() const = 0;
};

}  // namespace korvanta::scan
