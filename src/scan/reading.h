#pragma once
// One point of a scan as it was measured.
#include <cstdint>
#include <optional>
#include <vector>

namespace korvanta::scan {

struct Reading {
  std::int64_t hz = 0;
  double db = 0;               // the server's STRENGTH: dB relative to S9
  std::optional<int> raw;      // its RAWSTR, when it has one
  std::int64_t utc_ms = 0;     // when the reading was taken, ms since 1970 UTC
};

// One sweep of the range, in the order the points were measured.
using Pass = std::vector<Reading>;

}  // namespace korvanta::scan
