#pragma once
// A calibration table file read into a strength scale.
#include <stdexcept>
#include <string>
#include <string_view>

#include "desk/strength_scale.h"

namespace korvanta {

// A table that cannot be taken; line() is its 1-based line in the text.
class StrengthTableError : public std::runtime_error {
 public:
  StrengthTableError(int line, const std::string& problem)
      : std::runtime_error("line " + std::to_string(line) + ": " + problem), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// A table file's text: one row a line, "FROM-TO RAW DBM" (a kHz range
// within 100-30000, a raw reading 0-32895, dBm), fields apart by blanks or
// tabs; '#' starts a comment, blank lines are skipped. The rows of one range
// come with rising raw and dBm that never falls; two ranges either are the
// same or do not overlap. Throws StrengthTableError naming the first bad
// line.
StrengthScale ParseStrengthTable(std::string_view text);

}  // namespace korvanta
