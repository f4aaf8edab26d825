/*
 * Folds each pass into one row of character cells, shaded between the weakest and the strongest
 * reading of all passes together. The rows share that range and one column layout, so shades
 * compare from row to row and a single axis serves them all. The range is known only when every
 * pass has been read, hence one loop to collect and another to draw.
 */
#include "scan/time_on_air.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "scan/plot_columns.h"

namespace korvanta::scan {
namespace {

constexpr std::array<const char*, 5> kShades = {" ", "\u2591", "\u2592", "\u2593", "\u2588"};  // ░▒▓█
constexpr std::array<const char*, 5> kAsciiShades = {" ", ".", ":", "+", "#"};
// Marks a cell without a reading, which is drawn blank; no finite strength can equal it.
constexpr double kMissing = -std::numeric_limits<double>::infinity();
constexpr std::int64_t kMsPerDay = 86'400'000;

std::string TwoDigits(std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string UtcClockText(std::int64_t utc_ms) {
  // The remainder of a negative number is negative, so a day is added for moments before 1970:
  // -1000 ms becomes second 86399, 23:59:59.
  const std::int64_t in_day = ((utc_ms % kMsPerDay) + kMsPerDay) % kMsPerDay / 1000;
  return TwoDigits(in_day / 3600) + ":" + TwoDigits(in_day / 60 % 60) + ":" + TwoDigits(in_day % 60);
}

std::vector<std::string> TimeOnAir(const std::vector<std::int64_t>& points,
                                   const std::vector<Pass>& passes, const PlotStyle& style) {
  std::vector<std::string> lines;
  if (points.empty()) return lines;
  // Leaves at least one column beside the margin; the unsigned subtraction below would otherwise
  // give zero or wrap.
  const std::size_t width = std::max(style.width, kTimeMargin + 1);
  const PlotColumns columns(points.size(), width - kTimeMargin);
  const std::int64_t first = points.front();
  // The grid is taken as evenly spaced; a single point gets step 1 so that the division below is
  // defined.
  const std::int64_t step = points.size() > 1 ? points[1] - points[0] : 1;

  std::vector<std::vector<double>> cells;
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const Pass& pass : passes) {
    std::vector<std::size_t> index;
    std::vector<double> values;
    for (const Reading& r : pass) {
      const std::int64_t i = (r.hz - first) / step;
      if (i < 0 || static_cast<std::size_t>(i) >= points.size()) continue;
      index.push_back(static_cast<std::size_t>(i));
      values.push_back(r.db);
      low = std::min(low, r.db);
      high = std::max(high, r.db);
    }
    cells.push_back(ColumnPeaks(columns, index, values, kMissing));
  }
  const auto& shades = style.ascii ? kAsciiShades : kShades;
  for (std::size_t p = 0; p < passes.size(); ++p) {
    std::string line = (passes[p].empty() ? std::string(8, ' ') : UtcClockText(passes[p].front().utc_ms)) +
                       (style.ascii ? "|" : "\u2502");
    for (const double v : cells[p]) {
      std::size_t shade = 0;
      if (v != kMissing) {
        // The weakest reading still gets the faintest shade.
        shade = high > low ? 1 + static_cast<std::size_t>(std::lround((v - low) / (high - low) * 3)) : 1;
      }
      line += shades[shade];
    }
    lines.push_back(TrimmedRight(line));
  }
  const FrequencyAxis axis = MakeFrequencyAxis(first, step, points.size(), columns,
                                               style.ascii ? "        +" : "        \u2514", " UTC MHz ",
                                               style.ascii);
  lines.push_back(axis.line);
  lines.push_back(axis.labels);
  // With no reading at all, low and high keep their infinite start values and the legend is left
  // out.
  if (high >= low) {
    std::string legend = std::string(kTimeMargin, ' ');
    for (std::size_t s = 1; s < shades.size(); ++s) legend += shades[s];
    legend += " weakest to strongest: " + std::to_string(std::lround(low)) + " to " +
              std::to_string(std::lround(high)) + " dB";
    lines.push_back(legend);
  }
  return lines;
}

}  // namespace korvanta::scan
