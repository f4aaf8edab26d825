#pragma once
// The peaks a band scan found, as CSV, for korvanta-mem to make memories of.
#include <cstdint>
#include <string>
#include <vector>

namespace korvanta::scan {

struct PeakRow {
  std::int64_t hz = 0;
  std::int64_t utc_ms = 0;  // when its reading was taken
  double db = 0;
  std::int64_t step_hz = 0;  // the scan's step, which a memory of it keeps
  std::string station;  // the schedule's, UTF-8; empty when none is known
};

// "frequency_hz,utc,db,step_hz,station" and a line a peak, strongest first:
// 9580000,2026-12-26T03:04:05.120Z,34,5000,BBC; the station quoted when it
// holds a comma or a quote; lines end in CR LF.
std::string PeaksCsv(const std::vector<PeakRow>& peaks);

}  // namespace korvanta::scan
