/*
 * Maps readings to text columns and builds the axis below them. PlotColumns fixes the layout in
 * its constructor, and ColumnPeaks and MakeFrequencyAxis both work from that object, so values and
 * ticks share one set of columns. The axis picks its tick spacing first, from the length of a
 * label, then sets the ticks and writes the labels that have room.
 */
#include "scan/plot_columns.h"

#include <algorithm>
#include <cmath>

#include "base/frequency_text.h"

namespace korvanta::scan {
namespace {

constexpr const char* kLine = "\u2500";     // ─
constexpr const char* kTick = "\u252c";     // ┬
constexpr std::size_t kLabelGap = 2;        // blanks at least between two labels

// Decimals a label needs to tell ticks `tick_hz` apart.
int DecimalsFor(std::int64_t tick_hz) {
  // Six decimals of a megahertz are single hertz, and each factor of ten in the spacing saves one:
  // 5000 Hz passes 10, 100 and 1000, which leaves 3.
  int decimals = 6;
  for (std::int64_t unit = 10; unit <= tick_hz && decimals > 0; unit *= 10) --decimals;
  return decimals;
}

// Round tick spacings: 1, 2, 5 times a power of ten hertz.
std::vector<std::int64_t> RoundSpacings() {
  std::vector<std::int64_t> spacings;
  // The list must stay in ascending order: MakeFrequencyAxis takes the first spacing that fits as
  // the finest.
  for (std::int64_t decade = 1; decade <= 1'000'000'000; decade *= 10) {
    for (const std::int64_t m : {1, 2, 5}) spacings.push_back(m * decade);
  }
  return spacings;
}

}  // namespace

PlotColumns::PlotColumns(std::size_t points, std::size_t room) : points_(std::max<std::size_t>(points, 1)) {
  room = std::max<std::size_t>(room, 1);
  if (points_ <= room) {
    // 30 readings in 75 columns get 2 each, so count_ is 60 and the last 15 columns stay unused.
    span_ = room / points_;
    count_ = points_ * span_;
  } else {
    span_ = 1;
    count_ = room;
  }
}

std::size_t PlotColumns::ColumnOf(std::size_t reading) const {
  if (points_ <= count_) return reading * span_;
  // Rounds down, so neighbours can meet: of 101 readings in 75 columns, 50 and 51 both go to
  // column 37. A reading below points_ stays below count_.
  return reading * count_ / points_;
}

std::vector<double> ColumnPeaks(const PlotColumns& columns, const std::vector<std::size_t>& index,
                                const std::vector<double>& values, double missing) {
  std::vector<double> peaks(columns.count(), missing);
  std::vector<bool> reached(columns.count(), false);
  for (std::size_t i = 0; i < index.size(); ++i) {
    const std::size_t first = columns.ColumnOf(index[i]);
    for (std::size_t c = first; c < first + columns.span() && c < peaks.size(); ++c) {
      // The first value replaces `missing` rather than competing with it; otherwise a `missing` of
      // 0 would beat a reading of -30.
      peaks[c] = reached[c] ? std::max(peaks[c], values[i]) : values[i];
      reached[c] = true;
    }
  }
  return peaks;
}

FrequencyAxis MakeFrequencyAxis(std::int64_t first_hz, std::int64_t step_hz, std::size_t points,
                                const PlotColumns& columns, const std::string& line_margin,
                                const std::string& label_margin, bool ascii) {
  const std::size_t width = columns.count();
  // Ticks are kept as flags because the line characters take several bytes each in UTF-8, so a
  // column is not a byte position in the finished line.
  std::vector<bool> tick(width, false);
  std::string labels(width, ' ');
  const std::int64_t last_hz = first_hz + step_hz * static_cast<std::int64_t>(points - 1);
  // The finest round spacing whose labels keep their distance. A reading
  // stands for the frequencies half a step either side of it.
  const double hz_per_column = points > 1 ? static_cast<double>(step_hz) * static_cast<double>(points) /
                                                static_cast<double>(width)
                                          : 0;
  std::int64_t spacing = 0;
  int decimals = 3;
  for (const std::int64_t candidate : RoundSpacings()) {
    decimals = DecimalsFor(candidate);
    const double room = static_cast<double>(MhzText(last_hz, decimals).size() + kLabelGap);
    // At 1000 Hz a column and labels of five characters, 7 columns are needed: 5000 Hz spans only
    // 5, 10000 Hz spans 10 and is taken. A single point has no scale and takes the first
    // candidate, hence six decimals.
    if (hz_per_column == 0 || static_cast<double>(candidate) / hz_per_column >= room) {
      spacing = candidate;
      break;
    }
  }
  std::vector<std::int64_t> marks;
  if (points == 1 || spacing == 0) {
    marks.push_back(first_hz);
  } else {
    // Starts at the first multiple of the spacing that is not below first_hz: 9580300 with a
    // spacing of 1000 gives 9581000.
    for (std::int64_t hz = (first_hz + spacing - 1) / spacing * spacing; hz <= last_hz; hz += spacing) {
      marks.push_back(hz);
    }
  }
  std::size_t free_from = 0;  // the first column a label may use
  for (const std::int64_t hz : marks) {
    const double position = step_hz > 0 ? static_cast<double>(hz - first_hz) / static_cast<double>(step_hz) : 0;
    // The half step aims at the middle of a reading's share: with 20 readings in 60 columns,
    // reading 4 gives 4.5 * 3 = 13.5, column 13.
    const auto column = static_cast<std::size_t>(
        std::floor((position + 0.5) * static_cast<double>(width) / static_cast<double>(points)));
    if (column >= width) continue;
    // Set before the label is tested, so a tick stays even where its label has no room.
    tick[column] = true;
    const std::string text = MhzText(hz, decimals);
    if (column < free_from || column + text.size() > width) continue;
    labels.replace(column, text.size(), text);
    free_from = column + text.size() + kLabelGap;
  }
  FrequencyAxis axis;
  axis.line = line_margin;
  for (std::size_t c = 0; c < width; ++c) {
    axis.line += ascii ? (tick[c] ? "+" : "-") : (tick[c] ? kTick : kLine);
  }
  axis.labels = TrimmedRight(label_margin + labels);
  return axis;
}

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace korvanta::scan
