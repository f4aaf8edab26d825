#include "scan/scan_csv.h"

#include <cmath>
#include <cstdio>

namespace korvanta::scan {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilDate(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::string DbText(double db) {
  char text[32];
  if (db == std::floor(db)) {
    std::snprintf(text, sizeof text, "%.0f", db);
  } else {
    std::snprintf(text, sizeof text, "%.2f", db);
  }
  return text;
}

}  // namespace

std::string UtcTimestamp(std::int64_t utc_ms) {
  const std::int64_t days = (utc_ms >= 0 ? utc_ms : utc_ms - kMsPerDay + 1) / kMsPerDay;
  const std::int64_t in_day = utc_ms - days * kMsPerDay;
  int year = 0, month = 0, day = 0;
  CivilDate(days, year, month, day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, day,
                static_cast<int>(in_day / 3'600'000), static_cast<int>(in_day / 60'000 % 60),
                static_cast<int>(in_day / 1000 % 60), static_cast<int>(in_day % 1000));
  return text;
}

std::string ScanCsv(const std::vector<Pass>& passes) {
  std::string csv = "frequency_hz,utc,raw,db\r\n";
  for (const Pass& pass : passes) {
    for (const Reading& r : pass) {
      csv += std::to_string(r.hz) + "," + UtcTimestamp(r.utc_ms) + "," +
             (r.raw ? std::to_string(*r.raw) : std::string()) + "," + DbText(r.db) + "\r\n";
    }
  }
  return csv;
}

}  // namespace korvanta::scan
