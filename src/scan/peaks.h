#pragma once
// The strongest signals of a scan.
#include <cstddef>
#include <vector>

namespace korvanta::scan {

// Indexes of local maxima (above both neighbours; the first point of a flat
// top) that stand at least `rise_db` above the median, strongest first, at
// most `most` of them. Equal strengths keep their order.
std::vector<std::size_t> StrongestPeaks(const std::vector<double>& db, std::size_t most,
                                        double rise_db);

}  // namespace korvanta::scan
