/*
 * Polls the pane until the text at the start of row 5 has changed a given number of times, each
 * change with a time-out of its own.
 */
#include "panel_clock.h"

#include <string>
#include <vector>

namespace korvanta::testing {

bool WaitForNewTimes(const TmuxSession& panel, int count, int timeout_ms) {
  constexpr std::size_t kTimeWidth = 10;  // " hh:mm:ss "
  std::string time = panel.Row(5).substr(0, kTimeWidth);
  for (int seen = 0; seen < count; ++seen) {
    // Captures count rows from 0, so rows.at(4) is the row that Row(5) reads.
    const bool changed = panel.WaitFor([&](const std::vector<std::string>& rows) {
      return rows.at(4).substr(0, kTimeWidth) != time;
    }, timeout_ms);
    if (!changed) return false;
    time = panel.Row(5).substr(0, kTimeWidth);
  }
  return true;
}

}  // namespace korvanta::testing
