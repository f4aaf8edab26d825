// A day of trace lines through the trace file: the lines of a recorded trace
// (bench/trace_day.py records one from the panel on the paced simulator)
// appended again and again until they stand for `seconds` of traffic, with
// a bound; prints the bytes offered and the sizes of FILE and FILE.1.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/serial/trace_file.h"

namespace {

long long SizeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: korvanta-trace-bench SAMPLE SAMPLE_SECONDS OUT MAX_BYTES DAY_SECONDS\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  const double sample_s = std::atof(argv[2]);
  const std::string out = argv[3];
  const long long max_bytes = std::atoll(argv[4]);
  const double day_s = std::atof(argv[5]);
  if (lines.empty() || sample_s <= 0) return 1;
  const auto repeats = static_cast<long long>(day_s / sample_s + 0.5);
  long long offered = 0;
  {
    korvanta::TraceFile trace(out, max_bytes);
    for (long long r = 0; r < repeats; ++r) {
      for (const std::string& line : lines) {
        trace.Append(line);
        offered += static_cast<long long>(line.size());
      }
    }
  }
  std::printf("repeats %lld offered %lld file %lld file.1 %lld\n", repeats, offered, SizeOf(out),
              SizeOf(out + ".1"));
  return 0;
}
