// The scan's pictures: bars in the terminal, the time-on-air view, the SVG.
// Every expected row below was worked out by hand from the readings.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "scan/bar_plot.h"
#include "scan/peaks.h"
#include "scan/svg_plot.h"
#include "scan/time_on_air.h"

namespace korvanta::scan {
namespace {

Pass Readings(std::int64_t first_hz, std::int64_t step_hz, const std::vector<double>& db) {
  Pass pass;
  for (std::size_t i = 0; i < db.size(); ++i) {
    pass.push_back({first_hz + static_cast<std::int64_t>(i) * step_hz, db[i], std::nullopt, 0});
  }
  return pass;
}

using Lines = std::vector<std::string>;

TEST(BarPlot, FourReadingsStretchedOverEightColumns) {
  // 4 readings in 13 - 5 = 8 columns: two each. Heights in eighths of the
  // 16 levels: 1 + round((v + 50) / 80 * 15) gives 1, 9 (7.5 up), 16, 1.
  // The axis: 2500 Hz a column; 20 kHz is the first spacing whose labels
  // ("9.40", 4 + 2 columns) fit, so the one tick is 9.40 MHz, in the middle
  // of its reading's two columns.
  const Pass pass = Readings(9'400'000, 5'000, {-50, -10, 30, -50});
  PlotStyle style;
  style.width = 13;
  style.rows = 2;
  EXPECT_EQ(BarPlot(pass, style, {}), (Lines{
                                          "  30\u2502  \u2581\u2581\u2588\u2588",
                                          " -50\u2502\u2581\u2581\u2588\u2588\u2588\u2588\u2581\u2581",
                                          "    \u2514\u2500\u252c\u2500\u2500\u2500\u2500\u2500\u2500",
                                          " MHz  9.40",
                                      }));
  style.ascii = true;  // a cell is "#" when it is at least half full
  EXPECT_EQ(BarPlot(pass, style, {}), (Lines{
                                          "  30|    ##",
                                          " -50|  ####",
                                          "    +-+------",
                                          " MHz  9.40",
                                      }));
}

TEST(BarPlot, TenReadingsShareFiveColumnsAndPeaksAreLabelledWhereTheyFit) {
  // Readings 2i and 2i+1 share column i, which shows the stronger. Heights:
  // 1 + round(v / 16 * 7): 8 gives 5 (3.5 up, five eighths), 16 gives 8,
  // 0 gives 1.
  const Pass pass = Readings(1'000'000, 1'000, {0, 8, 0, 0, 0, 0, 0, 16, 0, 0});
  PlotStyle style;
  style.width = 10;
  style.rows = 1;
  // P2 (reading 7, column 3) stands at 5 + 3; XX (reading 6, same column)
  // would touch it and is left out; P1 (reading 1, column 0) fits before.
  const std::vector<PeakLabel> labels = {{7, "P2"}, {6, "XX"}, {1, "P1"}};
  EXPECT_EQ(BarPlot(pass, style, labels), (Lines{
                                              "     P1 P2",
                                              "  16\u2502\u2585\u2581\u2581\u2588\u2581",
                                              "    \u2514\u252c\u2500\u2500\u2500\u2500",
                                              " MHz 1.00",
                                          }));
}

TEST(BarPlot, TheScaleNamesItsUnitAndAFlatScanShowsEveryBar) {
  const Pass pass = Readings(5'000'000, 10'000, {-20, -20, -20});
  PlotStyle style;
  style.width = 8;
  style.rows = 3;
  style.ascii = true;
  // All equal: one eighth each, under half a cell, so ASCII shows nothing;
  // the middle row carries "dB". 10 kHz a column: the first spacing whose
  // labels fit is 100 kHz ("5.0", 3 + 2 columns).
  EXPECT_EQ(BarPlot(pass, style, {}), (Lines{
                                          " -20|",
                                          "  dB|",
                                          " -20|",
                                          "    ++--",  // the tick at the first reading
                                          " MHz 5.0",
                                      }));
  EXPECT_TRUE(BarPlot({}, style, {}).empty());
}

// Row tops of -54..34 dB over 4 rows (32 eighths): 34, 11.3, -11.4 and
// -34.1 dB, so S9+34, S9+11, S7 and S3.
TEST(BarPlot, AnSUnitScaleRightOfTheBars) {
  Pass pass;
  const double db[] = {-54, -12, 0, 34};
  for (int i = 0; i < 4; ++i) pass.push_back({9'400'000 + 5'000 * i, db[i], std::nullopt, 0});
  PlotStyle style;
  style.width = 15;  // 5 + 4 bars + 6
  style.rows = 4;
  style.s_units = true;
  const Lines lines = BarPlot(pass, style, {});
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), (Lines{
                                                         "  34\u2502   \u2588\u2502S9+34",
                                                         "    \u2502  \u2584\u2588\u2502S9+11",
                                                         "  dB\u2502 \u2588\u2588\u2588\u2502S7",
                                                         " -54\u2502\u2581\u2588\u2588\u2588\u2502S3",
                                                     }));
  style.ascii = true;
  const Lines plain = BarPlot(pass, style, {});
  EXPECT_EQ(Lines(plain.begin(), plain.begin() + 4), (Lines{
                                                         "  34|   #|S9+34",
                                                         "    |  ##|S9+11",
                                                         "  dB| ###|S7",
                                                         " -54| ###|S3",
                                                     }));
  // Off, the same readings fill the width with bars as before.
  style.s_units = false;
  EXPECT_EQ(BarPlot(pass, style, {})[0].find('S'), std::string::npos);
}

TEST(TimeOnAir, OneRowAPassShadedByStrength) {
  // Shades 1 + round((v + 10) / 40 * 3): -10 gives 1, 10 gives 3 (1.5 up),
  // 30 gives 4. The second pass stopped after two points.
  const std::vector<std::int64_t> points = {1'000'000, 1'001'000, 1'002'000};
  Pass first = Readings(1'000'000, 1'000, {-10, 10, -10});
  Pass second = Readings(1'000'000, 1'000, {-10, 30});
  for (Reading& r : second) r.utc_ms = 61'000;
  PlotStyle style;
  style.width = 12;
  EXPECT_EQ(TimeOnAir(points, {first, second}, style),
            (Lines{
                "00:00:00\u2502\u2591\u2593\u2591",
                "00:01:01\u2502\u2591\u2588",
                "        \u2514\u252c\u2500\u2500",
                " UTC MHz",  // "1.00" does not fit in 3 columns
                "         \u2591\u2592\u2593\u2588 weakest to strongest: -10 to 30 dB",
            }));
  style.ascii = true;
  EXPECT_EQ(TimeOnAir(points, {first, second}, style)[1], "00:01:01|.#");
}

TEST(TimeOnAir, UtcClockText) {
  EXPECT_EQ(UtcClockText(0), "00:00:00");
  EXPECT_EQ(UtcClockText(1'798'254'245'999), "03:04:05");  // 2026-12-26
}

TEST(Peaks, LocalMaximaAboveTheMedianStrongestFirst) {
  // Median 0: 12, 30 and 20 stand 10 dB or more above it, 5 does not; the
  // flat top 30, 30 counts once, at its first point.
  const std::vector<double> db = {0, 12, 0, 5, 0, 30, 30, 0, 0, 20, 0, 0, 0};
  EXPECT_EQ(StrongestPeaks(db, 5, 10), (std::vector<std::size_t>{5, 9, 1}));
  EXPECT_EQ(StrongestPeaks(db, 2, 10), (std::vector<std::size_t>{5, 9}));
  EXPECT_TRUE(StrongestPeaks({}, 5, 10).empty());
  EXPECT_TRUE(StrongestPeaks({3, 3, 3}, 5, 10).empty());
}

// Opening and closing tags in order, self-closing ones and the declaration
// aside: what a browser needs to read the picture at all.
bool Balanced(const std::string& svg, std::string& fault) {
  const std::regex tag(R"(<(/?)([A-Za-z][\w:-]*)[^>]*?(/?)>)");
  std::vector<std::string> open;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[3] == "/") continue;
    if (m[1] == "/") {
      if (open.empty() || open.back() != m[2]) {
        fault = "unexpected </" + m[2].str() + ">";
        return false;
      }
      open.pop_back();
    } else {
      open.push_back(m[2]);
    }
  }
  if (!open.empty()) fault = "<" + open.back() + "> never closed";
  return open.empty();
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SvgPlot, AStandalonePictureWithBarsAxesAndLabels) {
  const Pass pass = Readings(1'000'000, 1'000, {-40, 20, -40});
  const std::string svg = SvgPlot(pass, {{1, "A&B <1>"}}, "Scan \"1\"");
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  std::string fault;
  EXPECT_TRUE(Balanced(svg, fault)) << fault;
  EXPECT_EQ(Count(svg, "<svg"), 1u);
  // One bar a reading, inside the bars group.
  const std::string bars = svg.substr(svg.find("<g class=\"bars\""), svg.find("</g>") - svg.find("<g class=\"bars\""));
  EXPECT_EQ(Count(bars, "<rect "), 3u);
  EXPECT_NE(bars.find("<title>1.0010 MHz 20 dB</title>"), std::string::npos) << bars;
  // 2 kHz in about 8 ticks: 500 Hz apart, four decimals.
  for (const char* tick : {">1.0000<", ">1.0005<", ">1.0010<", ">1.0015<", ">1.0020<"}) {
    EXPECT_NE(svg.find(tick), std::string::npos) << tick;
  }
  // 60 dB in about 8 ticks: 10 dB apart, from -40 to 20.
  for (const char* tick : {">-40<", ">-30<", ">0<", ">20<"}) EXPECT_NE(svg.find(tick), std::string::npos) << tick;
  EXPECT_NE(svg.find(">Frequency (MHz)<"), std::string::npos);
  EXPECT_NE(svg.find(">Strength (dB relative to S9)<"), std::string::npos);
  EXPECT_NE(svg.find(">A&amp;B &lt;1&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>Scan &quot;1&quot;</title>"), std::string::npos);
}

TEST(SvgPlot, NamesWithControlCharactersStayWellFormed) {
  EXPECT_EQ(XmlEscaped("a\x01z'\""), "a z&apos;&quot;");
}

}  // namespace
}  // namespace korvanta::scan
