// Timings of the companions' pure parts, in process: the terminal plot, the
// time-on-air view and the SVG of a 10,000-point scan, and reading a
// 1,000-line CHIRP file. Prints "label<TAB>median / p90 ms" lines.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "memory_files/memory_csv.h"
#include "scan/bar_plot.h"
#include "scan/svg_plot.h"
#include "scan/time_on_air.h"

namespace {

using namespace korvanta;

// Calls work the given number of times and prints the median and 90th percentile of the wall
// times. runs must be at least 1, since both figures index the samples and the total is divided by
// runs. The sizes returned are summed and printed, which keeps each result in use so the calls
// cannot be optimised away.
template <typename Work>
void Time(const char* label, int runs, Work work) {
  std::vector<double> ms;
  std::size_t sink = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    sink += work();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  // An even count averages the two middle samples: 50 runs take indexes 24 and 25.
  const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
  // Nearest rank, counted from 1 and then shifted to an index: 50 runs give 45 - 1 = 44, and 20
  // runs give 18 - 1 = 17.
  const double p90 = ms[static_cast<std::size_t>(std::max(0.0, std::ceil(0.9 * static_cast<double>(ms.size())) - 1))];
  std::printf("%s\t%.3f / %.3f ms (%d runs, %zu bytes)\n", label, median, p90, runs, sink / static_cast<std::size_t>(runs));
}

}  // namespace

int main() {
  // A 10,000-point scan: 0.1-30 MHz-like noise with a few stations.
  scan::Pass pass;
  for (int i = 0; i < 10'000; ++i) {
    const double station = (i % 997 == 0) ? 60 : 0;
    // Levels repeat without a random source, so runs are comparable: i = 997 gives -50 + 10 + 60 =
    // 20.
    pass.push_back({5'000'000 + i * 1'000LL, -50 + (i * 7919 % 23) + station, i % 300, 0});
  }
  // Each label's index must match its frequency text: point 997 lies at 5,000,000 + 997,000 Hz,
  // hence 5.997.
  std::vector<scan::PeakLabel> labels = {{997, "5.997"}, {1994, "6.994"}, {2991, "7.991"}};
  for (const std::size_t width : {80u, 200u}) {
    scan::PlotStyle style;
    style.width = width;
    const std::string label = "plot: 10,000 points as bars, " + std::to_string(width) + " columns";
    Time(label.c_str(), 50, [&] {
      std::size_t n = 0;
      for (const std::string& line : scan::BarPlot(pass, style, labels)) n += line.size();
      return n;
    });
  }
  std::vector<std::int64_t> points;
  for (const scan::Reading& r : pass) points.push_back(r.hz);
  // The copies are made here so that their cost stays out of the timing.
  const std::vector<scan::Pass> passes(20, pass);
  Time("plot: time-on-air, 20 passes of 10,000 points, 80 columns", 20, [&] {
    std::size_t n = 0;
    for (const std::string& line : scan::TimeOnAir(points, passes, scan::PlotStyle{})) n += line.size();
    return n;
  });
  Time("plot: SVG of 10,000 points", 20, [&] { return scan::SvgPlot(pass, labels, "bench").size(); });

  std::string chirp =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
      "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
  for (int i = 0; i < 1'000; ++i) {
    const char* mode = i % 10 == 9 ? "FM" : i % 3 == 0 ? "USB" : "AM";
    char line[200];
    std::snprintf(line, sizeof line, "%d,\"Station %d\",%.6f,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,%s,5.00,,50W,,,,,\r\n",
                  i, i, 0.5 + i * 0.0275, mode);
    chirp += line;
  }
  Time("import: read and map a 1,000-line CHIRP file", 20, [&] {
    const memory_files::MemoryFile file = memory_files::ReadMemoryFile(chirp);
    return file.memories.size() + file.left_out.size();
  });
  return 0;
}
