/*
 * Walks the strengths once, testing each point against the median and its neighbours, then sorts
 * what is left and cuts it to length.
 */
#include "scan/peaks.h"

#include <algorithm>

namespace korvanta::scan {
namespace {

// Needs at least one value. An even count gives the upper of the two middle ones: 3 for 1, 2, 3,
// 4. The copy is needed because nth_element reorders it.
double Median(std::vector<double> values) {
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  return values[middle];
}

}  // namespace

std::vector<std::size_t> StrongestPeaks(const std::vector<double>& db, std::size_t most,
                                        double rise_db) {
  std::vector<std::size_t> peaks;
  if (db.empty()) return peaks;
  const double floor = Median(db);
  for (std::size_t i = 0; i < db.size(); ++i) {
    if (db[i] - floor < rise_db) continue;
    // A flat top counts once, at its first point.
    if (i > 0 && db[i - 1] >= db[i]) continue;
    // Looks past the flat top to the next different value. In 1, 5, 5, 2 the peak is index 1; a
    // top that runs to the end of the list also counts.
    std::size_t j = i + 1;
    while (j < db.size() && db[j] == db[i]) ++j;
    if (j < db.size() && db[j] > db[i]) continue;
    peaks.push_back(i);
  }
  std::stable_sort(peaks.begin(), peaks.end(), [&](std::size_t a, std::size_t b) { return db[a] > db[b]; });
  if (peaks.size() > most) peaks.resize(most);
  return peaks;
}

}  // namespace korvanta::scan
