/*
 * Draws a pass of readings as lines of text: peak labels, bars built from eighths of a cell, and a
 * frequency axis. BarPlot assigns readings to columns, takes each column's level from ColumnPeaks
 * and scales it between the weakest and strongest reading. One PlotColumns serves bars, labels and
 * axis, which keeps them lined up. Heights are relative to the pass, so equal bars in two plots
 * can mean different levels.
 */
#include "scan/bar_plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "desk/s_units.h"
#include "scan/plot_columns.h"

namespace korvanta::scan {
namespace {

constexpr int kEighths = 8;
// U+2581 to U+2588, one to eight eighths of a cell.
constexpr std::array<const char*, 9> kBlocks = {
    " ", "\u2581", "\u2582", "\u2583", "\u2584", "\u2585", "\u2586", "\u2587", "\u2588"};

// "  34": a dB value in the four columns before the axis.
std::string ScaleText(double db) {
  std::string text = std::to_string(std::lround(db));
  // The size test keeps the unsigned subtraction from wrapping when the text is longer than four
  // characters.
  return std::string(text.size() < 4 ? 4 - text.size() : 0, ' ') + text;
}

// The top row is tested first, so a plot of one row shows the highest value only.
std::string MarginOfRow(std::size_t row, std::size_t rows, double high, double low) {
  if (row == 0) return ScaleText(high);
  if (row + 1 == rows) return ScaleText(low);
  if (rows >= 3 && row == rows / 2) return "  dB";
  return "    ";
}

// Labels in one row, strongest first, each a blank away from any other.
std::string LabelRow(const std::vector<PeakLabel>& labels, const PlotColumns& columns,
                     std::size_t width) {
  std::string row(width, ' ');
  std::vector<bool> taken(width, false);
  // The labels are not sorted here: they must come strongest first, as a later one that collides
  // is dropped.
  for (const PeakLabel& label : labels) {
    const std::size_t size = label.text.size();
    if (size == 0 || size > width - kBarMargin) continue;
    std::size_t left = kBarMargin + columns.MiddleOf(label.reading);
    // A label that would run off the right edge is moved left to end there.
    if (left + size > width) left = width - size;
    // The test reaches one cell beyond the text on each side, but only the text is marked as
    // taken, so two labels may stand one blank apart.
    const std::size_t from = left > 0 ? left - 1 : 0;
    const std::size_t to = std::min(width, left + size + 1);
    if (std::any_of(taken.begin() + static_cast<std::ptrdiff_t>(from),
                    taken.begin() + static_cast<std::ptrdiff_t>(to), [](bool t) { return t; })) {
      continue;
    }
    row.replace(left, size, label.text);
    std::fill(taken.begin() + static_cast<std::ptrdiff_t>(left),
              taken.begin() + static_cast<std::ptrdiff_t>(left + size), true);
  }
  return TrimmedRight(row);
}

}  // namespace

std::vector<std::string> BarPlot(const Pass& readings, const PlotStyle& style,
                                 const std::vector<PeakLabel>& labels) {
  std::vector<std::string> lines;
  if (readings.empty()) return lines;
  const std::size_t right = style.s_units ? kSUnitMargin : 0;
  // However narrow the style, at least one column is left for bars, so the subtractions of the
  // margin cannot wrap.
  const std::size_t width = std::max(style.width, kBarMargin + right + 1) - right;
  const std::size_t rows = std::max<std::size_t>(style.rows, 1);
  const PlotColumns columns(readings.size(), width - kBarMargin);

  std::vector<std::size_t> index(readings.size());
  std::vector<double> values(readings.size());
  for (std::size_t i = 0; i < readings.size(); ++i) {
    index[i] = i;
    values[i] = readings[i].db;
  }
  const std::vector<double> heights = ColumnPeaks(columns, index, values, 0);
  const auto [low_it, high_it] = std::minmax_element(values.begin(), values.end());
  const double low = *low_it;
  const double high = *high_it;
  // The weakest reading still shows one eighth, so every bar is seen.
  const int levels = static_cast<int>(rows) * kEighths;
  std::vector<int> eighths(heights.size(), 1);
  // A flat pass skips the division by zero and keeps every bar at one eighth.
  if (high > low) {
    for (std::size_t c = 0; c < heights.size(); ++c) {
      // With 2 rows there are 16 levels: from 0 to 30 dB, a height of 10 gives 1 + 10 / 30 * 15 =
      // 6 eighths.
      eighths[c] = 1 + static_cast<int>(std::lround((heights[c] - low) / (high - low) * (levels - 1)));
    }
  }

  if (!labels.empty()) lines.push_back(LabelRow(labels, columns, width));
  std::string unit_above;
  for (std::size_t r = 0; r < rows; ++r) {
    std::string line = MarginOfRow(r, rows, high, low) + (style.ascii ? "|" : "\u2502");
    // The eighths that lie below this row. With 2 rows, a bar of 11 fills the bottom cell with 8
    // and the top one with 3.
    const int base = static_cast<int>(rows - 1 - r) * kEighths;
    for (const int e : eighths) {
      const int fill = std::clamp(e - base, 0, kEighths);
      // ASCII has no partial blocks, so a cell counts as filled from four eighths on.
      line += style.ascii ? (fill * 2 >= kEighths ? "#" : " ") : kBlocks[static_cast<std::size_t>(fill)];
    }
    // Reverses the scaling of the bars: from 0 to 30 dB in 2 rows, the bottom row stands for 30 *
    // 7 / 15 = 14 dB and the top for 30.
    if (style.s_units) {
      // The level a full cell of this row stands for.
      const double top = levels > 1 ? low + (high - low) * (base + kEighths - 1) / (levels - 1) : high;
      const std::string unit = SUnitTextOverS9(top);
      line += style.ascii ? "|" : "\u2502";
      // Repeated units are left blank, except on the top and bottom rows.
      if (r == 0 || r + 1 == rows || unit != unit_above) line += unit;
      unit_above = unit;
    }
    lines.push_back(TrimmedRight(line));
  }
  // The first two readings give the step for the whole axis, so the pass must be evenly spaced.
  const std::int64_t step = readings.size() > 1 ? readings[1].hz - readings[0].hz : 0;
  const FrequencyAxis axis = MakeFrequencyAxis(readings.front().hz, step, readings.size(), columns,
                                               style.ascii ? "    +" : "    \u2514", " MHz ", style.ascii);
  lines.push_back(axis.line);
  lines.push_back(axis.labels);
  return lines;
}

}  // namespace korvanta::scan
