/*
 * Checks the range and counts its points by division before reserving memory, so a range that is
 * too large is refused without building a list.
 */
#include "scan/scan_points.h"

#include <stdexcept>

namespace korvanta::scan {

std::vector<std::int64_t> ScanPoints(std::int64_t start, std::int64_t stop, std::int64_t step) {
  if (step <= 0) throw std::invalid_argument("STEP must be above 0 Hz");
  if (stop < start) throw std::invalid_argument("STOP is below START");
  // The 1 counts START itself: 0 to 25 in steps of 10 gives 2 + 1 = 3 points, 0, 10 and 20. The
  // checks above rule out a division by zero and a negative count.
  const std::int64_t count = (stop - start) / step + 1;
  if (count > static_cast<std::int64_t>(kMostPoints)) {
    throw std::invalid_argument("the range holds " + std::to_string(count) + " points; at most " +
                                std::to_string(kMostPoints) + " are scanned at once");
  }
  std::vector<std::int64_t> points;
  points.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) points.push_back(start + i * step);
  return points;
}

}  // namespace korvanta::scan
