/*
 * Turns CSV text into rows of fields, and fields back into lines. ReadCsv walks the text once,
 * byte by byte, with a flag for being inside quotes, and two local helpers close a field or a row.
 * CsvLine is the way back: it quotes what NeedsQuotes picks out, so that commas and line ends
 * inside a field are read again as text.
 */
#include "memory_files/csv_rows.h"

namespace korvanta::memory_files {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool NeedsQuotes(const std::string& field) {
  if (field.find_first_of(",\"\r\n") != std::string::npos) return true;
  return !field.empty() && (field.front() == ' ' || field.back() == ' ');
}

// A line holding just "," has two empty fields, so it is not blank and is kept.
bool Blank(const CsvRow& row) { return row.fields.size() == 1 && row.fields.front().empty(); }

}  // namespace

CsvText ReadCsv(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  CsvText csv;
  CsvRow row;
  std::string field;
  int line = 1;
  row.line = 1;
  bool quoted = false;     // inside a quoted field
  bool was_quoted = false; // the field began with a quote
  auto end_field = [&] {
    row.fields.push_back(std::move(field));
    field.clear();
    was_quoted = false;
  };
  auto end_row = [&] {
    end_field();
    if (!Blank(row)) csv.rows.push_back(std::move(row));
    row = CsvRow{};
    row.line = line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        // Line ends inside quotes still count towards later row numbers; the CR of a CR LF is left
        // for its LF to count.
        if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))) ++line;
        field += c;
      }
    } else if (c == '"' && field.empty() && !was_quoted) {
      quoted = was_quoted = true;
    } else if (c == ',') {
      end_field();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // Must come before end_row, which stamps the next row with this number.
      ++line;
      end_row();
    } else {
      field += c;
    }
  }
  if (quoted) {
    // Rows finished earlier stay in csv.rows, so a caller has to test problem before using them.
    csv.problem = "a quoted field that begins on line " + std::to_string(row.line) + " never ends";
    return csv;
  }
  // Closes a last line that has no line end; after a final line end there is nothing left to
  // close.
  if (!field.empty() || !row.fields.empty() || was_quoted) end_row();
  return csv;
}

std::string TrimmedField(const std::string& field) {
  const std::size_t first = field.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return field.substr(first, field.find_last_not_of(" \t") - first + 1);
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& f = fields[i];
    if (!NeedsQuotes(f)) {
      line += f;
      continue;
    }
    line += '"';
    for (const char c : f) {
      // Doubles the quote: a"b is written as "a""b".
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line + "\r\n";
}

}  // namespace korvanta::memory_files
