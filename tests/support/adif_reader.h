#pragma once
// A strict reader of ADIF 3.1 files (ADI form), for the tests: written from
// the format's rules, independent of the exporter. Anything out of the rules
// is an error with the reason: non-ASCII or control bytes (but CR LF in the
// free-text fields that may hold them), a length that runs past the end, a
// data type that does not fit the field, a field not in the enumeration of
// this reader nor an APP_ field, a record without its date, time, frequency
// and mode, a date or time that is not one.
#include <map>
#include <string>
#include <vector>

namespace korvanta::testing {

struct AdifFile {
  std::map<std::string, std::string> header;
  std::vector<std::map<std::string, std::string>> records;  // names upper-cased
  std::string error;  // empty when the file is good
};

AdifFile ReadAdifStrictly(const std::string& text);

}  // namespace korvanta::testing
