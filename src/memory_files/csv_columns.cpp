/*
 * Finds a row's fields by column name: header names and asked names are both lowered before they
 * meet in the map.
 */
#include "memory_files/csv_columns.h"

namespace korvanta::memory_files {

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

CsvColumns::CsvColumns(const CsvRow& header) {
  for (std::size_t i = 0; i < header.fields.size(); ++i) at_.emplace(LowerCase(TrimmedField(header.fields[i])), i);
}

bool CsvColumns::Has(const char* name) const { return at_.count(LowerCase(name)) > 0; }

std::string CsvColumns::Field(const CsvRow& row, const char* name) const {
  const auto found = at_.find(LowerCase(name));
  // A row shorter than the header gives an empty field, not a read past its end.
  if (found == at_.end() || found->second >= row.fields.size()) return "";
  return row.fields[found->second];
}

}  // namespace korvanta::memory_files
