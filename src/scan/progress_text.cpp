/*
 * Builds the counts first, because their length decides how many columns are left for the bar.
 */
#include "scan/progress_text.h"

#include <algorithm>

namespace korvanta::scan {

std::string ProgressText(std::size_t done, std::size_t total, std::int64_t elapsed_ms,
                         std::size_t width) {
  std::string counts = "  " + std::to_string(done) + "/" + std::to_string(total) + " points";
  if (done > 0 && done < total) {
    const std::int64_t left_ms = elapsed_ms * static_cast<std::int64_t>(total - done) /
                                 static_cast<std::int64_t>(done);
    // Rounded up to whole seconds: 37 of 101 points in 7000 ms leave 12108 ms, shown as 13 s.
    counts += "  " + std::to_string((left_ms + 999) / 1000) + " s left";
  } else if (done >= total) {
    counts += "  done";
  }
  // The 2 is for the brackets. When the counts leave no room, the bar takes 10 columns and the
  // line grows past `width`.
  const std::size_t bar = width > counts.size() + 2 ? width - counts.size() - 2 : 10;
  const std::size_t filled = total > 0 ? std::min(bar, bar * done / total) : 0;
  return "[" + std::string(filled, '#') + std::string(bar - filled, '.') + "]" + counts;
}

}  // namespace korvanta::scan
