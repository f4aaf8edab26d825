#pragma once
// Repeated scans drawn as time against frequency: one row a pass, each
// cell shaded by the strength heard there.
#include <cstdint>
#include <string>
#include <vector>

#include "scan/bar_plot.h"
#include "scan/reading.h"

namespace korvanta::scan {

// The lines, without trailing blanks: per pass the UTC time it began and its
// shaded cells (blank where it did not reach), then the frequency axis and a
// line saying which shade is which strength. `points` is the grid every pass
// walks; `style.rows` is not used.
std::vector<std::string> TimeOnAir(const std::vector<std::int64_t>& points,
                                   const std::vector<Pass>& passes, const PlotStyle& style);

// "03:04:05": the UTC time of day of a moment in ms since 1970.
std::string UtcClockText(std::int64_t utc_ms);

inline constexpr std::size_t kTimeMargin = 9;

}  // namespace korvanta::scan
