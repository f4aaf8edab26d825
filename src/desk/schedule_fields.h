#pragma once
// The fields of a schedule line that carry numbers, each read strictly:
// nothing on a field that does not have the form.
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvanta {

// kHz as a decimal number ("6070", "16.4", "9420.25"), made Hz; more than
// three decimals are cut. Positive only.
std::optional<std::int64_t> ScheduleHz(std::string_view khz);

struct TimeSpan {
  int start_minute = 0;  // 0-1439
  int end_minute = 0;    // 1-1440, never equal to the start
};
// "HHMM-HHMM" in UTC; 2400 only as the end.
std::optional<TimeSpan> ScheduleTimeSpan(std::string_view text);

struct DaySet {
  std::uint8_t weekdays = 0x7F;  // bit 0 = Monday
  bool irregular = false;
};
// Empty for daily; day names and ranges ("Mo-Fr", "Sa,Su", "We-Mo" across
// the week's end), digits with 1 = Monday ("1245", "1-5"); a word alone
// ("irr", "alt") for days not known in advance.
std::optional<DaySet> ScheduleDays(std::string_view text);

// A validity date: empty is 0 (not given), else MMDD of a real day.
std::optional<int> ScheduleDate(std::string_view text);

// Blanks, tabs and a carriage return off both ends.
std::string_view TrimField(std::string_view text);

}  // namespace korvanta
