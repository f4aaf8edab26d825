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
// "HHMM-HHMM" in UTC; 2400 only as the end; the same time twice is that
// one minute.
std::optional<TimeSpan> ScheduleTimeSpan(std::string_view text);

struct DaySet {
  std::uint8_t weekdays = 0x7F;  // bit 0 = Monday
  bool irregular = false;
  int only_date = 0;      // month x 100 + day, for one date alone
  int week_of_month = 0;  // 1-5, or -1 for the last; 0 for every week
};
// Empty for daily; day names and ranges ("Mo-Fr", "Sa,Su", "We-Mo" across
// the week's end), digits with 1 = Monday ("1245", "1-5"); a word alone
// ("irr", "alt", "Test") for days not known in advance; one date ("3Jan",
// "24Dec"); one weekday of the month ("1.Sa" the first Saturday, "Last7"
// the last Sunday).
std::optional<DaySet> ScheduleDays(std::string_view text);

// A validity date as the file writes it, DDMM: empty is 0 (not given), else
// month x 100 + day of a real day.
std::optional<int> ScheduleDate(std::string_view text);

struct StopField {
  int date = 0;  // as ScheduleDate gives it
  std::string_view note;
};
// Stop: a date, a bracketed code ("[0326]", EiBi's mark of the last
// confirmation), or both ("3108[0522]"); a date may also carry a stray
// letter or digit after it ("3107f"), kept as its note.
std::optional<StopField> ScheduleStop(std::string_view text);

// Blanks, tabs and a carriage return off both ends.
std::string_view TrimField(std::string_view text);

}  // namespace korvanta
