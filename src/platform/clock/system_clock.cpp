#include "platform/clock/system_clock.h"

#include <cerrno>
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

std::int64_t SystemClock::MonotonicMs() const {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void SystemClock::SleepMs(std::int64_t ms) {
  if (ms <= 0) return;
  if (shared_ != nullptr) {
    // The sleep is a wait on the shared descriptors alone, to its end.
    const std::int64_t end = MonotonicMs() + ms;
    for (std::int64_t left = ms; left > 0; left = end - MonotonicMs()) {
      std::vector<pollfd> none;
      PollWithShared(none, static_cast<int>(left), shared_);
    }
    return;
  }
  timespec left{static_cast<std::time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1'000'000)};
  // A signal cuts the sleep short; sleep on for what is left.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace korvanta
