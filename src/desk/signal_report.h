#pragma once
// The listener's report: SINPO (signal, interference, noise, propagation,
// overall merit) or its short form SIO, each figure 1 (worst) to 5.
#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

// Blanks off; "" stays "" (no report). Five or three figures 1-5, else
// nothing.
std::optional<std::string> CheckedSignalReport(std::string_view text);

// "SINPO" for five figures, "SIO" for three, "" for none.
std::string_view SignalReportName(std::string_view report);

}  // namespace korvanta
