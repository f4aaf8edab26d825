#include "desk/utc_time.h"

#include <cstdio>

namespace korvanta {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Floor division, so that times before 1970 land on the day they belong to.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

// The proleptic Gregorian calendar by eras of 400 years (146097 days), with
// the year counted from March so that the leap day ends it.
CivilDate CivilFromDays(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

std::int64_t DaysFromCivil(const CivilDate& date) {
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = date.month > 2 ? date.month - 3 : date.month + 9;
  const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int WeekdayOfDays(std::int64_t days) {
  // 1970-01-01 was a Thursday (3 counted from Monday).
  return static_cast<int>(((days % 7) + 7 + 3) % 7);
}

UtcMinute UtcMinuteOf(std::int64_t unix_ms) {
  UtcMinute at;
  at.day = FloorDiv(unix_ms, kMsPerDay);
  at.minute = static_cast<int>((unix_ms - at.day * kMsPerDay) / 60'000);
  return at;
}

std::string IsoUtcText(std::int64_t unix_ms) {
  const std::int64_t day = FloorDiv(unix_ms, kMsPerDay);
  const std::int64_t in_day = unix_ms - day * kMsPerDay;
  const CivilDate date = CivilFromDays(day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year, date.month,
                date.day, static_cast<int>(in_day / 3'600'000),
                static_cast<int>(in_day / 60'000 % 60), static_cast<int>(in_day / 1000 % 60),
                static_cast<int>(in_day % 1000));
  return text;
}

}  // namespace korvanta
