#pragma once
// Time as a companion program's long job sees it (a scan, a recording), and
// the operator's request to stop it.
#include <cstdint>

namespace korvanta {

class StoppableClock {
 public:
  virtual ~StoppableClock() = default;
  virtual std::int64_t UtcMs() const = 0;
  virtual std::int64_t MonotonicMs() const = 0;
  // Blocks for `ms`; false as soon as a stop is asked for (at once if it
  // already was).
  virtual bool Wait(std::int64_t ms) = 0;
  virtual bool StopAsked() const = 0;
};

}  // namespace korvanta
