/*
 * Builds the picture as one string in drawing order: title, bars, axis lines, ticks with their
 * numbers, then the peak labels on top. The strength range is first widened to whole tick steps,
 * and the frequency range comes from the first and last readings, which are therefore expected in
 * rising order. The lambdas x_of and y_of turn both into picture coordinates; bars, ticks and peak
 * labels all use them and so line up.
 */
#include "scan/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/frequency_text.h"

namespace korvanta::scan {
namespace {

constexpr double kWidth = 960;
constexpr double kHeight = 480;
constexpr double kLeft = 70;   // room for the dB labels
constexpr double kRight = 20;
constexpr double kTop = 50;    // the title and the peak labels
constexpr double kBottom = 60; // the frequency labels and the axis name
constexpr int kTicks = 8;      // about as many ticks on each axis

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A round spacing (1, 2 or 5 times a power of ten) giving about `ticks`
// steps over `span`.
double RoundSpacing(double span, int ticks) {
  // A span of 45 over 8 ticks gives 5.625 and a decade of 1; 1, 2 and 5 are too small, so the
  // spacing is 10. The span must be above zero for the logarithm; both callers pass at least 1.
  const double rough = span / ticks;
  const double decade = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (m * decade >= rough) return m * decade;
  }
  return 10 * decade;
}

// Takes one decimal off the MHz text for each power of ten within the spacing: 5000 Hz passes 10,
// 100 and 1000, which leaves three decimals, enough to tell 7.005 from 7.010.
int DecimalsFor(double spacing_hz) {
  int decimals = 6;
  for (double unit = 10; unit <= spacing_hz && decimals > 0; unit *= 10) --decimals;
  return decimals;
}

}  // namespace

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // The unsigned cast matters where char is signed: without it the bytes of a UTF-8 sequence
      // would be negative, count as control characters and become blanks.
      default:
        // Control characters are not allowed in XML 1.0 at all.
        out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? ' ' : c;
    }
  }
  return out;
}

std::string SvgPlot(const Pass& readings, const std::vector<PeakLabel>& labels,
                    const std::string& title) {
  const double plot_w = kWidth - kLeft - kRight;
  const double plot_h = kHeight - kTop - kBottom;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth) + "\" height=\"" +
         Number(kHeight) + "\" viewBox=\"0 0 " + Number(kWidth) + " " + Number(kHeight) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<title>" + XmlEscaped(title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text class=\"title\" x=\"" + Number(kLeft) + "\" y=\"20\" font-size=\"14\">" + XmlEscaped(title) +
         "</text>\n";
  // Without readings there is no range to scale and front() would be undefined; the title alone
  // still makes a complete document.
  if (readings.empty()) return svg + "</svg>\n";

  double low = readings.front().db;
  double high = low;
  for (const Reading& r : readings) {
    low = std::min(low, r.db);
    high = std::max(high, r.db);
  }
  // Strengths from -43 to 8 span 51, which gives steps of 10 and an axis from -50 to 10. A flat
  // pass counts as 1 dB.
  const double db_step = RoundSpacing(std::max(high - low, 1.0), kTicks);
  low = std::floor(low / db_step) * db_step;
  // If every strength lies on the same tick, floor and ceil agree; the extra step keeps y_of from
  // dividing by zero.
  high = std::max(std::ceil(high / db_step) * db_step, low + db_step);
  const double first = static_cast<double>(readings.front().hz);
  const double last = static_cast<double>(readings.back().hz);
  const double span = std::max(last - first, 1.0);
  // Evenly spaced bars touch without overlapping: 87 readings over 870 units get 10 each, and
  // their centres are (870 - 10) / 86 = 10 apart. The first and last centres sit half a bar inside
  // the plot, so the end bars fit whole.
  const double bar_w = plot_w / static_cast<double>(readings.size());
  auto x_of = [&](double hz) { return kLeft + (hz - first) / span * (plot_w - bar_w) + bar_w / 2; };
  auto y_of = [&](double db) { return kTop + (high - db) / (high - low) * plot_h; };

  svg += "<g class=\"bars\" fill=\"steelblue\">\n";
  for (const Reading& r : readings) {
    const double x = x_of(static_cast<double>(r.hz)) - bar_w / 2;
    const double y = y_of(r.db);
    // Beyond 1740 readings a bar would be thinner than half a unit; the minimum keeps it visible,
    // at the price of overlapping its neighbour.
    svg += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(std::max(bar_w, 0.5)) +
           "\" height=\"" + Number(kTop + plot_h - y) + "\"><title>" +
           XmlEscaped(MhzText(r.hz, 4) + " MHz " + std::to_string(std::lround(r.db)) + " dB") +
           "</title></rect>\n";
  }
  svg += "</g>\n";

  svg += "<g class=\"axes\" stroke=\"black\">\n";
  svg += "<line x1=\"" + Number(kLeft) + "\" y1=\"" + Number(kTop + plot_h) + "\" x2=\"" +
         Number(kLeft + plot_w) + "\" y2=\"" + Number(kTop + plot_h) + "\"/>\n";
  svg += "<line x1=\"" + Number(kLeft) + "\" y1=\"" + Number(kTop) + "\" x2=\"" + Number(kLeft) +
         "\" y2=\"" + Number(kTop + plot_h) + "\"/>\n";
  svg += "</g>\n";

  svg += "<g class=\"x-axis\" text-anchor=\"middle\">\n";
  const double hz_step = RoundSpacing(span, kTicks);
  const int decimals = DecimalsFor(hz_step);
  // Starts at the first multiple of the step not below the first frequency; the half hertz of
  // slack keeps a tick at the last one despite rounding.
  for (double hz = std::ceil(first / hz_step) * hz_step; hz <= last + 0.5; hz += hz_step) {
    const double x = x_of(hz);
    svg += "<line x1=\"" + Number(x) + "\" y1=\"" + Number(kTop + plot_h) + "\" x2=\"" + Number(x) +
           "\" y2=\"" + Number(kTop + plot_h + 5) + "\" stroke=\"black\"/>\n";
    svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(kTop + plot_h + 20) + "\">" +
           MhzText(std::llround(hz), decimals) + "</text>\n";
  }
  svg += "<text class=\"axis-name\" x=\"" + Number(kLeft + plot_w / 2) + "\" y=\"" + Number(kHeight - 12) +
         "\">Frequency (MHz)</text>\n";
  svg += "</g>\n";

  svg += "<g class=\"y-axis\" text-anchor=\"end\">\n";
  // Half a step of slack, so that rounding in the repeated addition cannot lose the top tick.
  for (double db = low; db <= high + db_step / 2; db += db_step) {
    const double y = y_of(db);
    svg += "<line x1=\"" + Number(kLeft - 5) + "\" y1=\"" + Number(y) + "\" x2=\"" + Number(kLeft) +
           "\" y2=\"" + Number(y) + "\" stroke=\"black\"/>\n";
    svg += "<text x=\"" + Number(kLeft - 8) + "\" y=\"" + Number(y + 4) + "\">" +
           std::to_string(std::lround(db)) + "</text>\n";
  }
  svg += "<text class=\"axis-name\" transform=\"translate(16 " + Number(kTop + plot_h / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">Strength (dB relative to S9)</text>\n";
  svg += "</g>\n";

  svg += "<g class=\"peaks\" text-anchor=\"middle\" fill=\"darkred\">\n";
  for (const PeakLabel& label : labels) {
    // A label points at its reading by index; one beyond this pass is skipped.
    if (label.reading >= readings.size()) continue;
    const Reading& r = readings[label.reading];
    svg += "<text x=\"" + Number(x_of(static_cast<double>(r.hz))) + "\" y=\"" + Number(y_of(r.db) - 6) +
           "\">" + XmlEscaped(label.text) + "</text>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace korvanta::scan
