#pragma once
// UTC calendar arithmetic on Unix time, without the C library's time zone
// machinery: the schedule and the signal log both work in UTC whatever the
// machine's zone is.
#include <cstdint>
#include <string>

namespace korvanta {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
};

// Days since 1970-01-01 (negative before it) and back.
CivilDate CivilFromDays(std::int64_t days);
std::int64_t DaysFromCivil(const CivilDate& date);

// 0 = Monday ... 6 = Sunday, the schedule's numbering less one.
int WeekdayOfDays(std::int64_t days);

// One minute of UTC: the day (days since 1970-01-01) and the minute of it.
struct UtcMinute {
  std::int64_t day = 0;
  int minute = 0;  // 0-1439
};
UtcMinute UtcMinuteOf(std::int64_t unix_ms);

// "2026-12-26T03:15:07.123Z": ISO 8601 in UTC, to the millisecond.
std::string IsoUtcText(std::int64_t unix_ms);

}  // namespace korvanta
