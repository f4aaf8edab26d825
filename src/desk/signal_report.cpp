/*
 * Trims spaces, then lets a report through only with an accepted length and digits in range.
 */
#include "desk/signal_report.h"

namespace korvanta {

std::optional<std::string> CheckedSignalReport(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::string();
  if (text.size() != 5 && text.size() != 3) return std::nullopt;
  for (const char c : text) {
    if (c < '1' || c > '5') return std::nullopt;
  }
  return std::string(text);
}

// Goes by length without looking at the characters, so it expects text that CheckedSignalReport
// has passed.
std::string_view SignalReportName(std::string_view report) {
  if (report.size() == 5) return "SINPO";
  if (report.size() == 3) return "SIO";
  return "";
}

}  // namespace korvanta
