// The signal log against a receiver paced at 1200 bit/s: each line holds the
// readings of one set-up only (the ones the simulated receiver measured at
// the line's frequency), lines come as the clock's seconds turn, and a sweep
// writes a line for each step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "csv_by_header.h"
#include "desk_fixture.h"

namespace korvanta::testing {
namespace {

using namespace keys;

struct LogLine {
  int second;  // of the minute
  int ms;      // within the second
  long long hz;
  std::vector<int> raws;  // last, lowest, highest
};

std::vector<LogLine> Lines(const std::string& text) {
  std::vector<LogLine> lines;
  for (CsvRow& cell : CsvRowsByHeader(text)) {
    const std::string time = cell["time_utc"];  // ...T12:29:03.950Z
    const std::string seconds = time.substr(time.rfind(':') + 1);
    lines.push_back({std::atoi(seconds.substr(0, 2).c_str()), std::atoi(seconds.substr(3, 3).c_str()),
                     std::atoll(cell["frequency_hz"].c_str()),
                     {std::atoi(cell["raw_last"].c_str()), std::atoi(cell["raw_lowest"].c_str()),
                      std::atoi(cell["raw_highest"].c_str())}});
  }
  return lines;
}

class SignalLogCadence : public DeskTest {
 protected:
  SignalLogCadence() { rig.port.set_paced(true); }

  // Every raw figure of every line is one the receiver answered while it was
  // tuned to the line's frequency.
  void ExpectEachLineOfItsOwnFrequency(const std::vector<LogLine>& lines) {
    for (const LogLine& l : lines) {
      std::set<int> answered_here;
      for (const sim::AnsweredQuery& q : rig.port.answered()) {
        if (std::llabs(std::llround(q.tuned_mhz * 1e6) - l.hz) <= 5) answered_here.insert(q.value);
      }
      for (const int raw : l.raws) {
        EXPECT_TRUE(answered_here.count(raw)) << raw << " in the line at " << l.hz << " Hz, :" << l.second
                                              << "." << l.ms;
      }
    }
  }
};

TEST_F(SignalLogCadence, OneSetUpALineAndALineAsEachSecondTurns) {
  UseLog(1000);
  rig.terminal.Key("f", 3000);
  rig.terminal.Type("9.58");
  rig.terminal.Key(kUp, 3000);
  rig.terminal.Key(kDown, 3000);
  rig.terminal.Do([] {}, 3000);
  Run();
  const std::vector<LogLine> lines = Lines(log.text());
  ASSERT_GT(lines.size(), 10u);
  // The frequencies in the order tuned, each a run of lines.
  std::vector<long long> order;
  for (const LogLine& l : lines) {
    if (order.empty() || order.back() != l.hz) order.push_back(l.hz);
  }
  EXPECT_EQ(order, (std::vector<long long>{1390000, 9580000, 9585000, 9580000}));
  ExpectEachLineOfItsOwnFrequency(lines);
  // A line closed by the clock (the next is of the same set-up) carries the
  // last reading before its second turned: within one poll (a query and its
  // reply, about 60 ms at 1200 bit/s) of the second's end, and the next line
  // is of the next second.
  int by_the_clock = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i + 1].hz != lines[i].hz) continue;
    ++by_the_clock;
    EXPECT_GE(lines[i].ms, 1000 - 80) << "line " << i;
    EXPECT_EQ((lines[i + 1].second - lines[i].second + 60) % 60, 1) << "line " << i;
  }
  EXPECT_GT(by_the_clock, 6);
}

TEST_F(SignalLogCadence, ASweepWritesALineForEachStep) {
  UseLog(1000);
  rig.terminal.Key("t", 1000);
  rig.terminal.Key("u", 100);
  rig.terminal.Key("x", 4500);  // ends the sweep after its fifth step
  rig.terminal.Do([] {}, 1000);
  Run();
  const std::vector<LogLine> lines = Lines(log.text());
  ExpectEachLineOfItsOwnFrequency(lines);
  std::vector<long long> steps;
  for (const LogLine& l : lines) {
    if (l.hz != 1390000 && (steps.empty() || steps.back() != l.hz)) steps.push_back(l.hz);
  }
  // Each step once, in the 5 kHz steps of the default set-up; the last stays
  // tuned after the sweep and goes on being logged.
  EXPECT_EQ(steps, (std::vector<long long>{1395000, 1400000, 1405000, 1410000, 1415000}));
  std::size_t step_lines = 0;
  for (const LogLine& l : lines) {
    if (l.hz > 1390000 && l.hz < 1415000) ++step_lines;
  }
  EXPECT_EQ(step_lines, 4u);
}

}  // namespace
}  // namespace korvanta::testing
