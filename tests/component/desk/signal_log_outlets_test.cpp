// Where the signal log's lines go when its file is not a plain file that
// stays put: a reader that stops reading loses lines, never the panel; a
// file moved away or removed goes on at its name.
#include <algorithm>
#include <string>

#include "desk_fixture.h"

namespace korvanta::testing {
namespace {

const std::string kHeader =
    "time_utc,frequency_hz,mode,filter_hz,agc,vfo,raw_last,raw_lowest,raw_highest,db_shown,"
    "memory,dbm,s_units\n";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class SignalLogOutlets : public DeskTest {};

TEST_F(SignalLogOutlets, AReaderThatStopsReadingLosesLinesNotThePanel) {
  UseLog(0);
  std::string told, tuned, during, counted, after;
  int dropped = 0;
  std::size_t lines_before = 0;
  rig.terminal.Do([&] { log.set_taking(false); }, 500);
  rig.terminal.Do([&] { told = rig.Trimmed(7); }, 300);
  // Keys are answered and polls go on while lines are dropped.
  rig.terminal.Key(keys::kUp, 2500);
  rig.terminal.Do([&] {
    tuned = rig.Trimmed(9);
    during = rig.Trimmed(7);
    dropped = log.dropped_appends();
    lines_before = Count(log.text(), "\n");
    log.set_taking(true);
  }, 1500);
  rig.terminal.Do([&] { counted = rig.Trimmed(7); }, 300);
  rig.terminal.Do([&] { after = rig.Trimmed(7); }, 3000);
  Run();
  EXPECT_EQ(told, "  Signal log: its reader is not reading; lines are dropped.");
  EXPECT_EQ(tuned, " F)requency =  1.39500    Up/Down arrows");
  EXPECT_NE(during.find("="), std::string::npos) << during;  // the strength line is back
  ASSERT_GE(dropped, 5);
  // Each dropped append held one line (interval 0); the count is theirs.
  EXPECT_EQ(counted, "  Signal log: " + std::to_string(dropped) +
                         " lines dropped while its reader was not reading.");
  EXPECT_EQ(after.find("Signal log"), std::string::npos) << after;  // told once
  // The reader gets lines again, under the one header.
  EXPECT_GT(Count(log.text(), "\n"), lines_before + 5);
  EXPECT_EQ(log.text().rfind(kHeader, 0), 0u);
  EXPECT_EQ(Count(log.text(), "time_utc"), 1u);
}

TEST_F(SignalLogOutlets, AFileMovedAwayOrRemovedGoesOnAtItsNameToldOnce) {
  UseLog(0);
  std::string told, later;
  std::string first_file, second_file;
  rig.terminal.Do([&] { log.Replace(); }, 1000);  // mv s.csv s.csv.1; : > s.csv
  rig.terminal.Do([&] { told = rig.Trimmed(7); }, 300);
  rig.terminal.Do([&] { log.Replace(); }, 2500);  // rm s.csv
  rig.terminal.Do([&] {
    later = rig.Trimmed(7);
    first_file = log.before();
    log.Replace("2024-01-01T00:00:00.000Z,an older line\n");  // a file that holds lines
  }, 1000);
  rig.terminal.Do([&] { second_file = log.before(); }, 1000);
  Run();
  EXPECT_EQ(told, "  Signal log: its file was moved or removed; a new one goes on at its name.");
  EXPECT_EQ(later.find("Signal log"), std::string::npos) << later;
  // Every file the name led to that began empty begins with the header.
  EXPECT_EQ(first_file.rfind(kHeader, 0), 0u) << first_file;
  EXPECT_EQ(Count(first_file, "time_utc"), 2u) << first_file;
  EXPECT_GT(second_file.size(), first_file.size());
  EXPECT_EQ(Count(second_file, "time_utc"), 3u);
  // One that held lines is appended to as it stands.
  EXPECT_EQ(log.text().rfind("2024-01-01T00:00:00.000Z,an older line\n2024-01-01T12:29:", 0), 0u)
      << log.text().substr(0, 200);
  EXPECT_EQ(Count(log.text(), "time_utc"), 0u);
}

TEST_F(SignalLogOutlets, TheLastLineOfTheRunGoesToTheNameToo) {
  log.Append("an earlier run's line\n");
  UseLog(60000);  // no interval ends before Q
  rig.terminal.Do([&] { log.Replace(); }, 2000);
  Run();
  EXPECT_EQ(log.before(), "an earlier run's line\n");
  EXPECT_EQ(log.text().rfind(kHeader + "2024-01-01T12:29:", 0), 0u) << log.text();
  EXPECT_EQ(Count(log.text(), "\n"), 2u) << log.text();
}

}  // namespace
}  // namespace korvanta::testing
