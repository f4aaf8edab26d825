/*
 * Turns receptions into CSV lines for the logbook and reads such a file back. Reading goes in two
 * stages: CsvRecords splits the text into fields with the quotes undone, then ReceptionOf checks
 * each record and converts it. Writer and reader share no field names, only the column order, so
 * the two must change together.
 */
#include "desk/logbook_csv.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "desk/utc_time.h"

namespace korvanta {
namespace {

// The order is a contract: LogbookLine writes the fields in it and ReceptionOf picks them by
// index. The count matters too, since a record with any other number of fields is skipped, so
// adding a column here makes existing logbooks unreadable to ReadLogbook.
constexpr std::array<std::string_view, 17> kColumns = {
    "utc",     "dial_hz", "corrected_hz", "mode",     "filter_hz", "agc",
    "raw",     "db",      "dbm",          "s_units",  "memory",    "station",
    "language", "target", "site",         "report",   "remarks"};

// Quotes only when needed: plain text comes back unchanged, while a, "b" becomes "a, ""b""".
std::string Field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// An unknown value becomes an empty field, which OptionalNumber reads back as unknown rather than
// as zero.
std::string Number(const std::optional<double>& value, const char* format) {
  if (!value) return {};
  char text[32];
  std::snprintf(text, sizeof text, format, *value);
  return text;
}

std::optional<std::int64_t> WholeField(const std::string& text) {
  // Eighteen digits stay below 10^18, so the sum in the loop cannot overflow 64 bits.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Empty is "not known"; anything else must be a finite number.
std::optional<std::optional<double>> OptionalNumber(const std::string& text) {
  // The outer optional tells whether the field could be read, the inner one whether it held a
  // number.
  if (text.empty()) return std::optional<double>();
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end test refuses trailing text such as "7x"; the finite test is needed because strtod also
  // accepts "inf" and "nan".
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return std::optional<double>(value);
}

// "2027-01-03T21:07:15.123Z" back to Unix milliseconds.
std::optional<std::int64_t> UtcField(const std::string& text) {
  int y, mo, d, h, mi, s, ms;
  char z = 0;
  if (text.size() != 24 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms, &z) != 8 ||
      z != 'Z' || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) {
    return std::nullopt;
  }
  const std::int64_t days = DaysFromCivil({y, mo, d});
  // On day 0, 21:07:15.123 gives (21 * 60 + 7) * 60000 + 15000 + 123 = 76035123. The 64-bit day
  // count comes first, so the products are 64-bit as well.
  return ((days * 24 + h) * 60 + mi) * 60'000 + s * 1000 + ms;
}

// All or nothing: one unreadable number or time, or an empty mode, rejects the whole record. The
// other text fields are taken as they stand, empty or not.
std::optional<Reception> ReceptionOf(const std::vector<std::string>& f) {
  if (f.size() != kColumns.size()) return std::nullopt;
  Reception r;
  const std::optional<std::int64_t> utc = UtcField(f[0]);
  const std::optional<std::int64_t> dial = WholeField(f[1]);
  const std::optional<std::int64_t> corrected = WholeField(f[2]);
  // LogbookLine writes an unknown filter, 0, as an empty field, so empty must read as 0 here and
  // not as an error.
  const std::optional<std::int64_t> filter = f[4].empty() ? std::optional<std::int64_t>(0) : WholeField(f[4]);
  const auto raw = OptionalNumber(f[6]);
  const auto db = OptionalNumber(f[7]);
  const auto dbm = OptionalNumber(f[8]);
  if (!utc || !dial || !corrected || !filter || !raw || !db || !dbm || f[3].empty()) return std::nullopt;
  r.utc_ms = *utc;
  r.dial_hz = *dial;
  r.corrected_hz = *corrected;
  r.mode = f[3];
  r.filter_hz = static_cast<int>(*filter);
  r.agc = f[5];
  r.raw = *raw;
  r.db = *db;
  r.dbm = *dbm;
  r.s_units = f[9];
  r.memory = f[10];
  r.station = f[11];
  r.language = f[12];
  r.target = f[13];
  r.site = f[14];
  r.report = f[15];
  r.remarks = f[16];
  return r;
}

}  // namespace

std::string LogbookHeader() {
  std::string line;
  for (const std::string_view column : kColumns) {
    if (!line.empty()) line += ',';
    line += column;
  }
  return line + "\r\n";
}

std::string LogbookLine(const Reception& r) {
  const std::string fields[] = {IsoUtcText(r.utc_ms),
                                std::to_string(r.dial_hz),
                                std::to_string(r.corrected_hz),
                                Field(r.mode),
                                r.filter_hz > 0 ? std::to_string(r.filter_hz) : std::string(),
                                Field(r.agc),
                                Number(r.raw, "%.0f"),
                                Number(r.db, "%.1f"),
                                Number(r.dbm, "%.1f"),
                                Field(r.s_units),
                                Field(r.memory),
                                Field(r.station),
                                Field(r.language),
                                Field(r.target),
                                Field(r.site),
                                Field(r.report),
                                Field(r.remarks)};
  std::string line;
  for (const std::string& field : fields) {
    // Compares positions instead of asking whether the line is still empty, so the comma count
    // stays right whatever the fields hold.
    if (&field != &fields[0]) line += ',';
    line += field;
  }
  return line + "\r\n";
}

// A single pass with two flags: `quoted` is set between quotes, and `any` once the current record
// has begun. A blank line therefore gives no record, while a line holding just "" gives one with a
// single empty field.
std::vector<std::vector<std::string>> CsvRecords(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        // Inside quotes commas and line ends are data, so one record may span several lines.
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        // A doubled quote stands for one; the extra step keeps its second half from closing the
        // field.
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      record.push_back(std::move(field));
      // A moved-from string has no guaranteed content, so it is cleared before the next field is
      // gathered.
      field.clear();
      any = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
      }
      record.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  // The last record may lack its line end, and is kept all the same.
  if (any || !field.empty()) {
    record.push_back(std::move(field));
    records.push_back(std::move(record));
  }
  return records;
}

Logbook ReadLogbook(std::string_view text) {
  Logbook book;
  const std::vector<std::vector<std::string>> records = CsvRecords(text);
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The header is known by its first field, so a file that starts straight with a reception does
    // not lose it.
    if (i == 0 && !records[i].empty() && records[i][0] == kColumns[0]) continue;
    if (std::optional<Reception> r = ReceptionOf(records[i])) {
      book.receptions.push_back(std::move(*r));
    } else {
      // Counts records, not lines: with a header first and one good reception after it, a bad
      // third record gives 3.
      if (book.skipped == 0) book.first_skipped_record = static_cast<int>(i) + 1;
      ++book.skipped;
    }
  }
  return book;
}

}  // namespace korvanta
