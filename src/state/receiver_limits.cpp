/*
 * Finds a mode's passband by exact name and a filter number by scanning all of kFilterTable, whose
 * widths fall except for 8000 at the end.
 */
#include "state/receiver_limits.h"

#include <cmath>

#include "state/tables.h"

namespace korvanta {
namespace {

struct NormalPassband {
  std::string_view mode_name;
  int hz;
};

constexpr std::array<NormalPassband, 4> kNormalPassbands = {{
    {"AM", 8000},
    {"USB", 2400},
    {"LSB", 2400},
    {"CW", 525},
}};

}  // namespace

int NormalPassbandHz(std::string_view mode_name) {
  for (const NormalPassband& row : kNormalPassbands) {
    if (row.mode_name == mode_name) return row.hz;
  }
  return 0;
}

int NearestFilterNumber(double hz) {
  std::size_t best = 0;
  for (std::size_t n = 1; n < kFilterTable.size(); ++n) {
    // Strict less-than settles ties: 2325 Hz is 75 from both 2400 (14) and 2250 (15), so 14 stays.
    if (std::abs(static_cast<double>(kFilterTable[n]) - hz) < std::abs(static_cast<double>(kFilterTable[best]) - hz)) {
      best = n;
    }
  }
  return static_cast<int>(best);
}

}  // namespace korvanta
