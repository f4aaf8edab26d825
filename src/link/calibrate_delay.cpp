#include "link/calibrate_delay.h"

#include <string>

#include "base/text_to_number.h"
#include "base/time_of_day.h"

namespace korvanta {
namespace {

constexpr int kFirstCount = 20;
constexpr int kLargestCount = 20000;

double SecondsNow(const Clock& clock) {
  const std::string text = TimeOfDayText(clock.Now());
  return TextToNumber(std::string_view(text).substr(text.size() - 2));
}

}  // namespace

void CalibrateDelay(RadioLink& link, const Clock& clock) {
  int count = kFirstCount;
  link.set_delay_count(count);
  for (;;) {
    const double before = SecondsNow(clock);
    // The count is measured on the passes alone; the floor of the reply
    // waits belongs to the line, not to the counting.
    link.CountedDelay();
    const double after = SecondsNow(clock);
    const double difference = after - before;
    if (difference < 0) continue;  // the minute turned over: try again
    if (difference > 0) {
      link.set_delay_count(count / 10);
      return;
    }
    count *= 10;
    if (count > kLargestCount) {
      link.set_delay_count(kLargestCount);
      return;
    }
    link.set_delay_count(count);
  }
}

}  // namespace korvanta
