#pragma once
// A scan as a standalone SVG picture: bars, axes with round ticks, the
// peaks labelled; a browser opens it as it is.
#include <string>
#include <vector>

#include "scan/bar_plot.h"
#include "scan/reading.h"

namespace korvanta::scan {

// One pass as bars of strength against frequency; `labels` name peaks by
// reading as in the terminal plot. `title` goes into the picture's title.
std::string SvgPlot(const Pass& readings, const std::vector<PeakLabel>& labels,
                    const std::string& title);

// Text made safe for XML character data and attribute values.
std::string XmlEscaped(const std::string& text);

}  // namespace korvanta::scan
