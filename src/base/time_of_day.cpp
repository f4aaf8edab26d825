/*
 * Formats a clock reading as hh:mm:ss, rounded to the nearest second.
 */
#include "base/time_of_day.h"

#include <cstdio>

namespace korvanta {

std::string TimeOfDayText(const TimeOfDay& time) {
  constexpr int kDaySeconds = 24 * 3600;
  int total = (time.hours * 60 + time.minutes) * 60 + time.seconds + (time.hundredths >= 50 ? 1 : 0);
  // Rounding up 23:59:59 gives 86400, which wraps to 00:00:00; adding a day keeps a negative
  // remainder in range.
  total = ((total % kDaySeconds) + kDaySeconds) % kDaySeconds;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
  return text;
}

}  // namespace korvanta
