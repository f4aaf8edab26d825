#pragma once
// One line of a broadcast schedule in the EiBi form, as read.
#include <cstdint>
#include <string>
#include <vector>

namespace korvanta {

struct ScheduleEntry {
  std::int64_t hz = 0;   // the frequency, from kHz as written
  int start_minute = 0;  // UTC minute of the day, 0-1439
  int end_minute = 0;    // 1-1440; at or before the start, it ends the next day
  // Bit d set: on the air on weekday d (0 = Monday). 0x7F is daily.
  std::uint8_t weekdays = 0x7F;
  // The days were given as a word (irr, alt, Ram, ...): any day may have it.
  bool irregular = false;
  // Validity dates, month x 100 + day (the file writes them DDMM); 0 when
  // not given.
  int start_date = 0;
  int stop_date = 0;
  // Days named one date ("3Jan"): on that day only, month x 100 + day.
  int only_date = 0;
  // Days named a weekday of the month: 1-5 for the first to fifth ("1.Sa"),
  // -1 for the last ("Last7"); 0 for every week.
  int week_of_month = 0;
  // What Stop carries besides its date, as written: mostly EiBi's bracketed
  // mark of when the entry was last confirmed ("[0326]"), not a date.
  std::string stop_note;
  // The text fields, trimmed, with the bytes as the file has them (any
  // encoding): show them only through the printable forms of field_text.h.
  std::string days;
  std::string itu;
  std::string station;
  std::string language;
  std::string target;
  std::string remarks;
  std::string persistence;
  int line = 0;  // line number in the file, from 1
};

// The whole schedule, ordered by frequency (file order within one
// frequency), and how many lines could not be read.
struct Schedule {
  std::vector<ScheduleEntry> entries;
  int skipped = 0;
  int first_skipped_line = 0;  // 0 when none was skipped
};

}  // namespace korvanta
