#pragma once
// The strength reading in dBm, through a calibration table.
#include <cstdint>
#include <vector>

namespace korvanta {

// One row of a calibration table: over [from_khz, to_khz), the raw reading
// (first byte x 128 + second) `raw` stands for `dbm`.
struct StrengthRow {
  double from_khz = 0;
  double to_khz = 0;
  double raw = 0;
  double dbm = 0;
};

class StrengthScale {
 public:
  // The built-in table: 20 log10(raw) - 127 dBm (raw 0 as raw 1) at every
  // raw where its rounding to whole dB changes, so that S9 is raw 501 and
  // the dB over S9 rounds to round(20 log10(raw)) - 54, the network's
  // STRENGTH as it always was.
  StrengthScale();
  // Rows already checked by ParseStrengthTable.
  explicit StrengthScale(std::vector<StrengthRow> rows);

  // dBm for a raw reading at a frequency: linear between the rows of the
  // range that holds the frequency (the nearest range when none does),
  // clamped to the first and last row outside them.
  double Dbm(double raw, std::int64_t hz) const;

  struct Point {
    double raw;
    double dbm;
  };
  struct Range {
    double from_khz;
    double to_khz;
    std::vector<Point> points;  // raw rising
  };

 private:
  std::vector<Range> ranges_;
};

}  // namespace korvanta
