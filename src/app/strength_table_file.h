#pragma once
// The calibration table of --strength-table, read before the terminal is
// taken.
#include <string>

#include "desk/strength_scale.h"

namespace korvanta {

// Read as a schedule is (a regular file, bounded), then parsed. Throws
// std::runtime_error with one line for standard error: "cannot read the
// strength table PATH: REASON" or "strength table PATH: line N: PROBLEM".
StrengthScale ReadStrengthTableFile(const std::string& path);

}  // namespace korvanta
