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
// regular grid.
std::vector<std::string> BarPlot(const Pass& readings, const PlotStyle& style,
                                 const std::vector<PeakLabel>& labels);

// The width of the margin left of the bars.
inline constexpr std::size_t kBarMargin = 5;

}  // namespace korvanta::scan
