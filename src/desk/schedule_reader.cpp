/*
 * Reads the whole schedule text into entries ordered by frequency. The text is cut into lines,
 * each line into trimmed fields, and the field parsers turn those into one entry or refuse the
 * line. Up to that point the pieces are views into the caller's text; the entry's strings are its
 * own copies, so the text may go once the reading is done. Refused lines are counted, and the
 * first one's number is kept for the messages.
 */
#include "desk/schedule_reader.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "desk/schedule_fields.h"

namespace korvanta {
namespace {

// The order is that of the columns in the file, as each value serves as an index into the split
// fields.
enum Field { kKhz, kTime, kDays, kItu, kStation, kLanguage, kTarget, kRemarks, kP, kStart, kStop };
constexpr std::size_t kFieldsNeeded = kTarget + 1;  // the rest may be left off

// Empty fields are kept so that later columns hold their index: "a;;b" gives three fields. A line
// without a semicolon gives one.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  for (std::size_t at; (at = line.find(';', from)) != std::string_view::npos; from = at + 1) {
    fields.push_back(TrimField(line.substr(from, at - from)));
  }
  fields.push_back(TrimField(line.substr(from)));
  return fields;
}

// A column left off reads as empty, which the date parsers take as not given.
std::string_view FieldOr(const std::vector<std::string_view>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string_view();
}

std::optional<ScheduleEntry> ReadLine(std::string_view line, int number) {
  const std::vector<std::string_view> fields = SplitFields(line);
  if (fields.size() < kFieldsNeeded) return std::nullopt;
  const std::optional<std::int64_t> hz = ScheduleHz(fields[kKhz]);
  const std::optional<TimeSpan> span = ScheduleTimeSpan(fields[kTime]);
  const std::optional<DaySet> days = ScheduleDays(fields[kDays]);
  const std::optional<int> start_date = ScheduleDate(FieldOr(fields, kStart));
  const std::optional<StopField> stop = ScheduleStop(FieldOr(fields, kStop));
  // One bad field drops the whole line, so no entry is left with a partly read time or date.
  if (!hz || !span || !days || !start_date || !stop) return std::nullopt;
  ScheduleEntry entry;
  entry.hz = *hz;
  entry.start_minute = span->start_minute;
  entry.end_minute = span->end_minute;
  entry.weekdays = days->weekdays;
  entry.irregular = days->irregular;
  entry.start_date = *start_date;
  entry.stop_date = stop->date;
  entry.stop_note = stop->note;
  entry.only_date = days->only_date;
  entry.week_of_month = days->week_of_month;
  entry.days = fields[kDays];
  entry.itu = fields[kItu];
  entry.station = fields[kStation];
  entry.language = fields[kLanguage];
  entry.target = fields[kTarget];
  entry.remarks = FieldOr(fields, kRemarks);
  entry.persistence = FieldOr(fields, kP);
  entry.line = number;
  return entry;
}

bool IsHeader(std::string_view line) { return line.substr(0, 4) == "kHz:"; }

}  // namespace

Schedule ReadSchedule(std::string_view text) {
  Schedule schedule;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte-order mark
  int number = 0;
  while (!text.empty()) {
    // A line ends at LF, CR LF or a CR alone: seasons come in each.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    // Without a line end the rest of the text is the last line; used then covers it all and the
    // loop stops.
    std::size_t used = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && end + 1 < text.size() &&
        text[end + 1] == '\n') {
      ++used;
    }
    text.remove_prefix(used);
    // Blank lines and the header count too, so the numbers match the file as an editor shows it.
    ++number;
    if (TrimField(line).empty() || (number == 1 && IsHeader(line))) continue;
    if (std::optional<ScheduleEntry> entry = ReadLine(line, number)) {
      schedule.entries.push_back(std::move(*entry));
    } else {
      if (schedule.skipped == 0) schedule.first_skipped_line = number;
      ++schedule.skipped;
    }
  }
  // LookUpStations does a binary search on this order. The sort must be stable to keep file order
  // within one frequency.
  std::stable_sort(schedule.entries.begin(), schedule.entries.end(),
                   [](const ScheduleEntry& a, const ScheduleEntry& b) { return a.hz < b.hz; });
  return schedule;
}

}  // namespace korvanta
