#pragma once
// A CSV file's columns found by the names in its first line, whatever their
// case and the blanks around them.
#include <cstddef>
#include <map>
#include <string>

#include "memory_files/csv_rows.h"

namespace korvanta::memory_files {

// A-Z as a-z, every other byte as it is.
std::string LowerCase(std::string text);

class CsvColumns {
 public:
  explicit CsvColumns(const CsvRow& header);
  bool Has(const char* name) const;
  // The row's field under `name` as it stands; empty when the column or the
  // field is missing.
  std::string Field(const CsvRow& row, const char* name) const;

 private:
  std::map<std::string, std::size_t> at_;  // by lower-case name; the first of two alike
};

}  // namespace korvanta::memory_files
