/*
 * Groups calibration rows by frequency range once, at construction; Dbm then picks one range and
 * interpolates between its points. Nothing is sorted or checked here, so the points must arrive
 * with raw strictly rising.
 */
#include "desk/strength_scale.h"

#include <cmath>
#include <limits>

#include "desk/strength_table_builtin.h"

namespace korvanta {
namespace {

// How far a frequency lies outside a range; -1 inside, so that a range that
// holds it wins over one that ends there.
double KhzDistance(const StrengthScale::Range& range, double khz) {
  if (khz < range.from_khz) return range.from_khz - khz;
  // At 3000 kHz a range ending there gives 0 and one starting there gives -1, so the upper one is
  // chosen.
  if (khz >= range.to_khz) return khz - range.to_khz;
  return -1;
}

double Interpolate(const std::vector<StrengthScale::Point>& points, double raw) {
  if (raw <= points.front().raw) return points.front().dbm;
  if (raw >= points.back().raw) return points.back().dbm;
  // The clamps above leave raw strictly between the end points, so the search stops inside the
  // vector. Between (100, -80) and (200, -70), raw 150 gives -75.
  std::size_t i = 1;
  while (points[i].raw < raw) ++i;
  const StrengthScale::Point& low = points[i - 1];
  const StrengthScale::Point& high = points[i];
  return low.dbm + (high.dbm - low.dbm) * (raw - low.raw) / (high.raw - low.raw);
}

}  // namespace

StrengthScale::StrengthScale() : StrengthScale(BuiltInStrengthRows()) {}

StrengthScale::StrengthScale(std::vector<StrengthRow> rows) {
  for (const StrengthRow& row : rows) {
    if (ranges_.empty() || ranges_.back().from_khz != row.from_khz ||
        ranges_.back().to_khz != row.to_khz) {
      // A range given again further down joins its earlier rows.
      bool joined = false;
      for (Range& range : ranges_) {
        if (range.from_khz == row.from_khz && range.to_khz == row.to_khz) {
          range.points.push_back({row.raw, row.dbm});
          joined = true;
        }
      }
      if (!joined) ranges_.push_back({row.from_khz, row.to_khz, {{row.raw, row.dbm}}});
    } else {
      ranges_.back().points.push_back({row.raw, row.dbm});
    }
  }
}

double StrengthScale::Dbm(double raw, std::int64_t hz) const {
  const double khz = static_cast<double>(hz) / 1000;
  const Range* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const Range& range : ranges_) {
    const double distance = KhzDistance(range, khz);
    // On equal distances the earlier range in the table stays chosen.
    if (distance < best) {
      best = distance;
      nearest = &range;
    }
  }
  // Without any ranges the result is 0 dBm.
  return nearest == nullptr ? 0 : Interpolate(nearest->points, raw);
}

}  // namespace korvanta
