// Timings of the listener's desk's pure parts on a generated schedule of a
// full season's size: reading it, looking up who is on the air, making the
// strip's rows. Writes the file it generated (for the panel's start-up
// figure) and prints "label<TAB>value" lines.
//   korvanta-desk-bench FILE [LINES]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "desk/schedule_lookup.h"
#include "desk/schedule_reader.h"
#include "desk/station_strip.h"

namespace {

using Clock = std::chrono::steady_clock;

double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Median and p90 by nearest rank, as bench/figures.py takes them.
std::string MedP90(std::vector<double> v, const char* unit, int digits) {
  std::sort(v.begin(), v.end());
  const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  const double p90 = v[static_cast<std::size_t>((9 * v.size() + 9) / 10) - 1];
  char text[96];
  std::snprintf(text, sizeof text, "%.*f / %.*f%s", digits, median, digits, p90, unit);
  return text;
}

// A season's worth of lines in the EiBi CSV form, with each day form, spans
// past midnight and validity dates (DDMM) among them.
std::string Generate(int lines, std::mt19937& rng) {
  const char* days[] = {"", "", "", "Mo-Fr", "Sa,Su", "1245", "irr", "Tu", "We-Su"};
  const char* languages[] = {"E", "F", "S", "A", "R", "Hi", "CC", "-TS", "G", "Pt"};
  const char* targets[] = {"Eu", "NAm", "SAs", "ME", "WAf", "EAs", "Af", "Oc"};
  std::string text =
      "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;Start:60;"
      "Stop:60;\n";
  std::uniform_int_distribution<int> khz(150, 29999), slot(0, 287), length(1, 24), pick(0, 99);
  for (int i = 0; i < lines; ++i) {
    const int start = slot(rng) * 5;
    const int end = (start + length(rng) * 15) % 1440;
    char line[256];
    std::snprintf(line, sizeof line, "%d%s;%02d%02d-%02d%02d;%s;XYZ;Station number %d;%s;%s;;1;%s;%s\n",
                  khz(rng), pick(rng) < 10 ? ".5" : "", start / 60, start % 60,
                  end == 0 ? 24 : end / 60, end % 60, days[pick(rng) % 9], i,
                  languages[pick(rng) % 10], targets[pick(rng) % 8], pick(rng) < 5 ? "0111" : "",
                  pick(rng) < 5 ? "1503" : "");  // DDMM, as the files write them
    text += line;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: korvanta-desk-bench FILE [LINES]\n");
    return 2;
  }
  const int lines = argc > 2 ? std::stoi(argv[2]) : 10000;
  std::mt19937 rng(19);
  const std::string text = Generate(lines, rng);
  std::ofstream(argv[1], std::ios::binary) << text;

  std::vector<double> reads;
  korvanta::Schedule schedule;
  for (int run = 0; run < 21; ++run) {
    const auto t0 = Clock::now();
    schedule = korvanta::ReadSchedule(text);
    reads.push_back(Us(Clock::now() - t0) / 1000);
  }
  std::printf("desk: read a %d-line schedule (%zu bytes), median / p90 of 21\t%s\n", lines,
              text.size(), MedP90(reads, " ms", 2).c_str());
  std::printf("desk: lines read / skipped\t%zu / %d\n", schedule.entries.size(), schedule.skipped);

  // Lookups at random frequencies, modes and minutes of a week, each timed.
  std::uniform_int_distribution<std::int64_t> hz(150000, 29999000);
  std::uniform_int_distribution<int> minute(0, 7 * 1440 - 1);
  std::vector<double> lookups, strips;
  std::size_t found = 0;
  const std::int64_t monday = 19723;  // 2024-01-01
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t tuned = hz(rng);
    const std::int64_t tolerance = korvanta::ToleranceHz(i % 2 ? "AM" : "USB");
    const int m = minute(rng);
    const korvanta::UtcMinute at{monday + m / 1440, m % 1440};
    const auto t0 = Clock::now();
    const korvanta::StationLookup result = korvanta::LookUpStations(schedule, tuned, tolerance, at);
    const auto t1 = Clock::now();
    const korvanta::StripRows rows = korvanta::StationStripRows(result, tolerance, 79);
    const auto t2 = Clock::now();
    found += result.on_air.size() + (result.next != nullptr) + rows[0].size() * 0;
    lookups.push_back(Us(t1 - t0));
    strips.push_back(Us(t2 - t0));
  }
  std::printf("desk: one lookup (20,000 at random kHz, mode, minute), median / p90\t%s\n",
              MedP90(lookups, " us", 2).c_str());
  std::printf("desk: worst lookup of the 20,000 (limit 1000 us)\t%.1f us\n",
              *std::max_element(lookups.begin(), lookups.end()));
  std::printf("desk: lookup and the strip's four rows, median / p90\t%s\n",
              MedP90(strips, " us", 2).c_str());
  std::printf("desk: stations found in all (on the air or next due)\t%zu\n", found);
  return 0;
}
