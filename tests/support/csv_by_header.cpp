/*
 * Splits text into lines and lines at commas; the first line that has a cell names the columns,
 * and each later line becomes a map.
 */
#include "csv_by_header.h"

#include <sstream>

namespace korvanta::testing {
namespace {

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

}  // namespace

std::vector<CsvRow> CsvRowsByHeader(const std::string& text) {
  std::vector<CsvRow> rows;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> header;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Cells(line);
    if (header.empty()) {
      header = cells;
      continue;
    }
    CsvRow row;
    // Creates every column empty first, so a short line still has them all. Cells beyond the
    // header are dropped.
    for (const std::string& name : header) row[name];
    for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace korvanta::testing
