/*
 * Time of day is a start offset plus the monotonic count, wrapped at 24 hours, so advancing the
 * clock moves both.
 */
#include "fake_clock.h"

namespace korvanta::testing {

TimeOfDay FakeClock::Now() const {
  constexpr std::int64_t kDay = 24LL * 3600 * 1000;
  std::int64_t t = (day_start_ms_ + now_ms_) % kDay;
  TimeOfDay d;
  d.hundredths = static_cast<int>((t / 10) % 100);
  d.seconds = static_cast<int>((t / 1000) % 60);
  d.minutes = static_cast<int>((t / 60000) % 60);
  d.hours = static_cast<int>(t / 3600000);
  return d;
}

void FakeClock::SetTimeOfDay(int h, int m, int s, int hundredths) {
  // Subtracting now_ms_ makes Now() give this time at once while monotonic time stays put.
  day_start_ms_ = ((h * 60LL + m) * 60 + s) * 1000 + hundredths * 10 - now_ms_;
}

}  // namespace korvanta::testing
