#pragma once
// The frequencies a scan visits.
#include <cstdint>
#include <string>
#include <vector>

namespace korvanta::scan {

inline constexpr std::size_t kMostPoints = 100'000;

// START, START + STEP, ... up to STOP (included when the steps land on it).
// Throws std::invalid_argument with a one-line reason: a step of 0, STOP
// below START, more than kMostPoints points.
std::vector<std::int64_t> ScanPoints(std::int64_t start, std::int64_t stop, std::int64_t step);

}  // namespace korvanta::scan
