/*
 * Reads two clocks in whole milliseconds: calendar time since the Unix epoch, which jumps when the
 * system time is set, and a steady count fit only for measuring intervals.
 */
#include "platform/clock/system_stoppable_clock.h"

#include <chrono>

namespace korvanta {

std::int64_t SystemStoppableClock::UtcMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t SystemStoppableClock::MonotonicMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace korvanta
