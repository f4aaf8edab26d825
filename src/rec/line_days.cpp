#include "rec/line_days.h"

#include "desk/utc_time.h"

namespace korvanta::rec {
namespace {

// The same as the desk's reading of a Start or a Stop alone.
constexpr std::int64_t kSeasonDays = 215;


// `mmdd` (month x 100 + day) in the year that puts it nearest `today`.
std::int64_t Nearest(int mmdd, std::int64_t today) {
  const int year = CivilFromDays(today).year;
  std::int64_t best = 0;
  std::int64_t best_distance = -1;
  for (int y = year - 1; y <= year + 1; ++y) {
    const std::int64_t day = DaysFromCivil({y, mmdd / 100, mmdd % 100});
    const std::int64_t distance = day > today ? day - today : today - day;
    if (best_distance < 0 || distance < best_distance) {
      best = day;
      best_distance = distance;
    }
  }
  return best;
}

// The last day on or before `day` that is `mmdd`.
std::int64_t OnOrBefore(int mmdd, std::int64_t day) {
  const int year = CivilFromDays(day).year;
  const std::int64_t same_year = DaysFromCivil({year, mmdd / 100, mmdd % 100});
  return same_year <= day ? same_year : DaysFromCivil({year - 1, mmdd / 100, mmdd % 100});
}

}  // namespace

LineDays DaysOfLine(const ScheduleEntry& line, std::int64_t today) {
  LineDays days;
  if (line.only_date != 0) {
    days.first = days.last = Nearest(line.only_date, today);
  } else if (line.stop_date != 0) {
    // The Stop says whether the line has ended; its Start is the one before.
    days.last = Nearest(line.stop_date, today);
    days.first = line.start_date != 0 ? OnOrBefore(line.start_date, days.last) : days.last - (kSeasonDays - 1);
  } else if (line.start_date != 0) {
    days.first = Nearest(line.start_date, today);
    days.last = days.first + (kSeasonDays - 1);
  }
  return days;
}

}  // namespace korvanta::rec
