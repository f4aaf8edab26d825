#pragma once
// A CSV text's rows by its first line's column names, for tests that read
// the lines the panel writes (the signal log): plain cells, no quoting.
#include <map>
#include <string>
#include <vector>

namespace korvanta::testing {

using CsvRow = std::map<std::string, std::string>;

// A column a row lacks reads as "".
std::vector<CsvRow> CsvRowsByHeader(const std::string& text);

}  // namespace korvanta::testing
