#pragma once
// The line a running scan keeps on standard error.
#include <cstddef>
#include <cstdint>
#include <string>

namespace korvanta::scan {

// "[#########...........]  37/101 points  12 s left" in `width` columns
// (the bar takes what the counts leave). The time left is the time per point
// so far times the points still to come; nothing is guessed before the
// first point is done.
std::string ProgressText(std::size_t done, std::size_t total, std::int64_t elapsed_ms,
                         std::size_t width);

}  // namespace korvanta::scan
