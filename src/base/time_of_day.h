#pragma once
// The time of day as the clock gives it, and its text.
#include <string>

namespace korvanta {

struct TimeOfDay {
  int hours = 0;       // 0-23
  int minutes = 0;     // 0-59
  int seconds = 0;     // 0-59
  int hundredths = 0;  // 0-99
};

// hh:mm:ss of a time of day, rounded on the hundredths.
std::string TimeOfDayText(const TimeOfDay& time);

}  // namespace korvanta
