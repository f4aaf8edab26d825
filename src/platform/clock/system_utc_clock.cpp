/*
 * Joins the real-time clock's seconds and nanoseconds into one count of milliseconds.
 */
#include "platform/clock/system_utc_clock.h"

#include <ctime>

namespace korvanta {

std::int64_t SystemUtcClock::UnixMs() const {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Part milliseconds are dropped: 2 s and 7,900,000 ns give 2007.
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace korvanta
