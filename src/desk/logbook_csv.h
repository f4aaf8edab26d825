#pragma once
// The logbook file: CSV as RFC 4180 has it (CR LF line ends, a field quoted
// when it holds a comma, a quote or a line end, quotes doubled), one header
// line, one reception a line; the file is only ever appended to.
#include <string>
#include <string_view>
#include <vector>

#include "desk/reception.h"

namespace korvanta {

// The header line, with its line end.
std::string LogbookHeader();

// One reception as a line, with its line end.
std::string LogbookLine(const Reception& reception);

struct Logbook {
  std::vector<Reception> receptions;
  int skipped = 0;             // records that are not receptions
  int first_skipped_record = 0;  // from 1, the header counted; 0 when none
};

// A logbook file read back, for the exports. The header is skipped; a record
// whose fields do not read is left out and counted.
Logbook ReadLogbook(std::string_view text);

// The records of a CSV text, each a list of fields, quotes undone.
std::vector<std::vector<std::string>> CsvRecords(std::string_view text);

}  // namespace korvanta
