#pragma once
// How the points of a scan share out the columns of a text plot, and the
// frequency axis under it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvanta::scan {

class PlotColumns {
 public:
  // `points` readings in `room` columns: each reading gets the same whole
  // number of columns when they fit; otherwise neighbouring readings share a
  // column.
  PlotColumns(std::size_t points, std::size_t room);

  std::size_t count() const { return count_; }
  // The first column of a reading, and how many columns it has.
  std::size_t ColumnOf(std::size_t reading) const;
  std::size_t span() const { return span_; }
  // The column a reading's mark goes in: the middle of its columns.
  std::size_t MiddleOf(std::size_t reading) const { return ColumnOf(reading) + (span_ - 1) / 2; }

 private:
  std::size_t points_;
  std::size_t count_;
  std::size_t span_;
};

// The strongest value of each column (the readings that share it), or
// `missing` for a column no reading reached. `values[i]` belongs to reading
// `index[i]`.
std::vector<double> ColumnPeaks(const PlotColumns& columns, const std::vector<std::size_t>& index,
                                const std::vector<double>& values, double missing);

// The frequency axis: a line with a tick at round frequencies, and their
// labels in MHz below, spaced so that they never touch. The grid is `points`
// readings from `first_hz`, `step_hz` apart. Each row starts with its margin.
struct FrequencyAxis {
  std::string line;
  std::string labels;
};
FrequencyAxis MakeFrequencyAxis(std::int64_t first_hz, std::int64_t step_hz, std::size_t points,
                                const PlotColumns& columns, const std::string& line_margin,
                                const std::string& label_margin, bool ascii);

// The text without its trailing blanks.
std::string TrimmedRight(std::string text);

}  // namespace korvanta::scan
