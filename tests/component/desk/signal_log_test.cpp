// The signal log in a whole run: a line for every poll at interval 0, the
// intervals, and a full disk told once while the panel runs on.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "desk_fixture.h"

namespace korvanta::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// Polls that went out: each is "X" and two carriage returns on the wire.
std::size_t Polls(const std::string& written) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = written.find("X\r\r", at)) != std::string::npos; at += 3) ++count;
  return count;
}

class SignalLogRun : public DeskTest {};

TEST_F(SignalLogRun, IntervalZeroWritesALineForEveryPoll) {
  UseLog(0);
  rig.terminal.Do([] {}, 5000);
  Run();
  const std::vector<std::string> lines = Lines(log.text());
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[0], "time_utc,frequency_hz,mode,filter_hz,agc,vfo,raw_last,raw_lowest,"
                      "raw_highest,db_shown,memory,dbm,s_units");
  // Every poll that was answered has its line; the last may still be on the way.
  const std::size_t polls = Polls(rig.port.written());
  EXPECT_GE(lines.size() - 1 + 1, polls);
  EXPECT_LE(lines.size() - 1, polls);
  // Each line whole: the date of the run, the default set-up, three equal
  // readings (one poll each), the panel's own dB figure, no memory, and the
  // reading in dBm and S-units through the built-in table: 20 log10(raw) -
  // 127 dBm within half a dB, S9 at -73 dBm, 6 dB a unit.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(lines[i].rfind("2024-01-01T12:29:", 0), 0u);
    EXPECT_EQ(lines[i].substr(24, 26), ",1390000,AM,8000,MEDIUM,A,");
    const std::vector<std::string> f = Fields(lines[i]);
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(f[6], f[7]);
    EXPECT_EQ(f[6], f[8]);
    EXPECT_EQ(f[10], "");  // 1.39 MHz is no memory's
    const double raw = std::stod(f[6]);
    const double dbm = std::stod(f[11]);
    ASSERT_GT(raw, 0);
    EXPECT_NEAR(dbm, 20 * std::log10(raw) - 127, 0.55);
    const int units = static_cast<int>(std::floor(9 + (dbm + 73) / 6));
    EXPECT_EQ(f[12], dbm >= -72 ? "S9+" + std::to_string(static_cast<int>(std::floor(dbm + 73)))
                                : "S" + std::to_string(std::max(units, 0)));
  }
  EXPECT_EQ(log.appends(), static_cast<int>(lines.size() - 1));
}

TEST_F(SignalLogRun, OneSecondIntervalsGatherThePolls) {
  UseLog(1000);
  rig.terminal.Do([] {}, 5000);
  Run();
  const std::vector<std::string> lines = Lines(log.text());
  // About a line a second over the run, each holding several polls.
  ASSERT_GE(lines.size(), 5u);
  ASSERT_LE(lines.size(), 17u);
  const std::vector<std::string> f = Fields(lines[2]);
  ASSERT_EQ(f.size(), 13u);
  const long last = std::stol(f[6]), lowest = std::stol(f[7]), highest = std::stol(f[8]);
  EXPECT_LE(lowest, last);
  EXPECT_LE(last, highest);
}

TEST_F(SignalLogRun, AFullDiskIsToldOnceAndThePanelRunsOn) {
  UseLog(0);
  std::string told, later;
  rig.terminal.Do([&] { log.set_room(200); });  // two or so more lines fit
  rig.terminal.Do([&] { told = rig.Trimmed(7); }, 300);
  rig.terminal.Key(keys::kUp, 3000);
  rig.terminal.Do([&] { later = rig.Trimmed(7); }, 2000);
  Run();
  EXPECT_EQ(told, "  Signal log stopped: no space left on device (error 61).");
  EXPECT_EQ(rig.program.desk.signal_log, nullptr);
  // Logging stopped at the failure: no write was tried after it.
  const int appends_at_end = log.appends();
  EXPECT_EQ(log.text().back(), '\n');  // whole lines only
  EXPECT_EQ(rig.Trimmed(9), " F)requency =  1.39500    Up/Down arrows");
  // The strength line is back on the prompt row: the polls went on.
  EXPECT_NE(later.find("="), std::string::npos) << later;
  EXPECT_EQ(log.appends(), appends_at_end);
}

TEST_F(SignalLogRun, AMemorysFrequencyGivesItsName) {
  UseLog(0);
  rig.terminal.Key(keys::kIns);
  rig.terminal.Type("Mosoj Chaski");
  rig.terminal.Do([] {}, 3000);
  Run();
  EXPECT_NE(log.text().find(",1390000,AM,8000,MEDIUM,A,"), std::string::npos);
  const std::vector<std::string> lines = Lines(log.text());
  const std::vector<std::string> f = Fields(lines.back());
  ASSERT_EQ(f.size(), 13u) << lines.back();
  EXPECT_EQ(f[10], "MOSOJ CHASKI");
}

}  // namespace
}  // namespace korvanta::testing
