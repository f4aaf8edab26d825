#include "desk/schedule_lookup.h"

#include <algorithm>

namespace korvanta {
namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kYearCircle = 366;  // dates are counted on a leap year
// A schedule season is at most about seven months long: a Start alone
// holds for that long after it, a Stop alone for that long before it.
constexpr int kSeasonDays = 215;

int DayOfYear(int mmdd) {
  return static_cast<int>(DaysFromCivil({2000, mmdd / 100, mmdd % 100}) -
                          DaysFromCivil({2000, 1, 1}));
}

int CircleDistance(int from, int to) { return ((to - from) % kYearCircle + kYearCircle) % kYearCircle; }

bool DateValid(const ScheduleEntry& entry, std::int64_t day) {
  if (entry.start_date == 0 && entry.stop_date == 0) return true;
  const CivilDate date = CivilFromDays(day);
  const int today = DayOfYear(date.month * 100 + date.day);
  if (entry.start_date != 0 && entry.stop_date != 0) {
    // Dates on a circle, so that a season across the new year works.
    const int start = DayOfYear(entry.start_date);
    return CircleDistance(start, today) <= CircleDistance(start, DayOfYear(entry.stop_date));
  }
  if (entry.start_date != 0) return CircleDistance(DayOfYear(entry.start_date), today) < kSeasonDays;
  return CircleDistance(today, DayOfYear(entry.stop_date)) < kSeasonDays;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(const CivilDate& date) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return date.month == 2 && LeapYear(date.year) ? 29 : kDays[date.month - 1];
}

// The day is in the week of the month the entry names ("1.Sa", "Last7").
bool InWeekOfMonth(const ScheduleEntry& entry, const CivilDate& date) {
  if (entry.week_of_month == 0) return true;
  if (entry.week_of_month < 0) return date.day + 7 > DaysInMonth(date);
  return (date.day - 1) / 7 + 1 == entry.week_of_month;
}

}  // namespace

bool StartsOn(const ScheduleEntry& entry, std::int64_t day) {
  const CivilDate date = CivilFromDays(day);
  // One date in Days is that day alone, whatever the validity dates say.
  if (entry.only_date != 0) return entry.only_date == date.month * 100 + date.day;
  const bool weekday = entry.irregular || (entry.weekdays >> WeekdayOfDays(day)) & 1u;
  return weekday && InWeekOfMonth(entry, date) && DateValid(entry, day);
}

namespace {

// Minutes from `at` until the entry next starts, or -1 within a year.
std::int64_t MinutesUntilStart(const ScheduleEntry& entry, const UtcMinute& at) {
  for (int ahead = 0; ahead <= kYearCircle; ++ahead) {
    if (ahead == 0 && entry.start_minute <= at.minute) continue;
    if (StartsOn(entry, at.day + ahead)) {
      return static_cast<std::int64_t>(ahead) * kMinutesPerDay + entry.start_minute - at.minute;
    }
  }
  return -1;
}

}  // namespace

std::int64_t ToleranceHz(std::string_view mode_name) { return mode_name == "AM" ? 2000 : 500; }

bool OnAir(const ScheduleEntry& entry, const UtcMinute& at) {
  if (entry.end_minute > entry.start_minute) {
    return at.minute >= entry.start_minute && at.minute < entry.end_minute &&
           StartsOn(entry, at.day);
  }
  // Past midnight: the evening part today, the morning part from yesterday.
  if (at.minute >= entry.start_minute) return StartsOn(entry, at.day);
  return at.minute < entry.end_minute && StartsOn(entry, at.day - 1);
}

StationLookup LookUpStations(const Schedule& schedule, std::int64_t hz,
                             std::int64_t tolerance_hz, const UtcMinute& at) {
  StationLookup found;
  const auto first = std::lower_bound(
      schedule.entries.begin(), schedule.entries.end(), hz - tolerance_hz,
      [](const ScheduleEntry& entry, std::int64_t value) { return entry.hz < value; });
  const auto distance = [hz](const ScheduleEntry* e) { return e->hz > hz ? e->hz - hz : hz - e->hz; };
  std::int64_t soonest = -1;
  for (auto it = first; it != schedule.entries.end() && it->hz <= hz + tolerance_hz; ++it) {
    found.any_near = true;
    if (OnAir(*it, at)) {
      found.on_air.push_back(&*it);
      continue;
    }
    const std::int64_t until = MinutesUntilStart(*it, at);
    if (until >= 0 && (soonest < 0 || until < soonest ||
                       (until == soonest && distance(&*it) < distance(found.next)))) {
      soonest = until;
      found.next = &*it;
    }
  }
  std::stable_sort(found.on_air.begin(), found.on_air.end(),
                   [&](const ScheduleEntry* a, const ScheduleEntry* b) {
                     if (distance(a) != distance(b)) return distance(a) < distance(b);
                     if (a->irregular != b->irregular) return !a->irregular;
                     return a->line < b->line;
                   });
  if (!found.on_air.empty()) {
    found.next = nullptr;
  } else if (found.next != nullptr) {
    const std::int64_t minute = at.minute + soonest;
    found.next_start = {at.day + minute / kMinutesPerDay, static_cast<int>(minute % kMinutesPerDay)};
  }
  return found;
}

}  // namespace korvanta
