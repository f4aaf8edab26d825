#pragma once
// Comma-separated values as spreadsheets and CHIRP write them: fields in
// double quotes may hold commas, line ends and doubled quotes; lines end in
// CR LF, LF or CR.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta::memory_files {

struct CsvRow {
  int line = 0;  // the line it starts on, from 1
  std::vector<std::string> fields;
};

struct CsvText {
  std::vector<CsvRow> rows;  // blank lines left out
  std::optional<std::string> problem;  // set when the text is not CSV
};

// A byte-order mark in front is skipped. A quote left open at the end of the
// text makes it not CSV; a quote inside an unquoted field is kept as text.
CsvText ReadCsv(std::string_view text);

// A field without the blanks and tabs at its ends.
std::string TrimmedField(const std::string& field);

// One line: each field quoted when it holds a comma, a quote, a line end or
// blanks at either end; CR LF after it.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace korvanta::memory_files
