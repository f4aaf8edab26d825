#include "platform/clock/system_clock.h"

#include <ctime>

namespace korvanta {

TimeOfDay SystemClock::Now() const {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  const std::time_t seconds = now.tv_sec;
  ::localtime_r(&seconds, &local);
  TimeOfDay time;
  time.hours = local.tm_hour;
  time.minutes = local.tm_min;
  time.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays in its minute
  time.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return time;
}

void SystemClock::SleepMs(std::int64_t ms) {
  if (ms <= 0) return;
  // The sleep is a wait on every other source, to its end.
  poller_.WaitUntil([] { return false; }, ms);
}

}  // namespace korvanta
