#pragma once
// A scan drawn in the terminal: strength against frequency as bars of
// eighth-cell blocks, the strongest peaks labelled, a frequency axis below.
#include <cstddef>
#include <string>
#include <vector>

#include "scan/reading.h"

namespace korvanta::scan {

struct PlotStyle {
  std::size_t width = 80;  // columns of the whole picture, margin included
  std::size_t rows = 8;    // rows of bars: eight levels each
  bool ascii = false;      // "#" and "-" instead of block and line characters
  bool s_units = false;    // an S-unit scale right of the bars
};

// A label over the bar of reading `reading`.
struct PeakLabel {
  std::size_t reading;
  std::string text;
};

// The picture's lines, without trailing blanks: a row of labels (when there
// are any; given strongest first, each placed where it fits without touching
// another), the bars with the dB scale in the margin, the axis line and the
// frequency labels. The readings are one pass in frequency order, on a
// regular grid. With `s_units`, each row whose top is in another S-unit
// than the row above names it right of the bars (the top and the bottom row
// always), at 6 dB a unit below S9 and in dB over it.
std::vector<std::string> BarPlot(const Pass& readings, const PlotStyle& style,
                                 const std::vector<PeakLabel>& labels);

// The width of the margin left of the bars.
inline constexpr std::size_t kBarMargin = 5;
// The S-unit scale's, right of them: "│S9+34".
inline constexpr std::size_t kSUnitMargin = 6;

}  // namespace korvanta::scan
