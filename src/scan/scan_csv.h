#pragma once
// A scan's readings as CSV: one line a point, in the order measured.
#include <string>
#include <vector>

#include "scan/reading.h"

namespace korvanta::scan {

// "frequency_hz,utc,raw,db" and a line a reading: 9580000,
// 2026-12-26T03:04:05.120Z, the raw reading (empty when the server has
// none), the dB; lines end in CR LF as CSV has them.
std::string ScanCsv(const std::vector<Pass>& passes);

}  // namespace korvanta::scan
