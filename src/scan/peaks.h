#pragma once
// The strongest signals of a scan.
#include <cstddef>
#include <vector>

namespace korvanta::scan {

// The peaks a band scan names (and korvanta-mem finds in its readings): the
// five strongest, each 10 dB or more above the pass's median.
inline constexpr std::size_t kPeaksShown = 5;
inline constexpr double kPeakRiseDb = 10;

// Indexes of local maxima (above both neighbours; the first point of a flat
// top) that stand at least `rise_db` above the median, strongest first, at
// most `most` of them. Equal strengths keep their order.
std::vector<std::size_t> StrongestPeaks(const std::vector<double>& db, std::size_t most,
                                        double rise_db);

}  // namespace korvanta::scan
