// The real demo's signal log at a FIFO whose reader stops reading, and at a
// file that is rotated and then removed: the panel goes on polling and
// answering keys, and the log goes on at its name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "program_pane.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

std::string Demo(const TempDir& dir, const std::string& args) {
  return "TMPDIR=" + ShellQuote(dir.path().string()) + " exec " +
         ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-demo") + " " + args;
}

bool StrengthShown(const TmuxSession& pane) {
  return pane.WaitFor([](const auto& rows) { return rows[6].find("=") != std::string::npos; });
}

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SignalLogOutlets, AFifoWhoseReaderStopsReadingNeverHoldsThePanel) {
  TempDir dir;
  dir.MakeFifo("s.csv");
  const fs::path fifo = dir.path() / "s.csv";
  // The reader opens the FIFO and reads nothing. Its buffer made one page,
  // it is full after some 40 lines.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);
  TmuxSession pane(Demo(dir, "--log-signal " + ShellQuote(fifo.string()) + " --log-interval 0"),
                   dir.path());
  ASSERT_TRUE(pane.WaitForRow(7, "  Signal log: its reader is not reading; lines are dropped.",
                              60000))
      << Dump(pane);
  // Polls and keys go on.
  ASSERT_TRUE(StrengthShown(pane)) << Dump(pane);
  pane.SendKey("Up");
  ASSERT_TRUE(pane.WaitForRow(9, " F)requency =  1.39500 ")) << Dump(pane);
  pane.SendKey("Down");
  ASSERT_TRUE(pane.WaitForRow(9, " F)requency =  1.39000 ")) << Dump(pane);
  // The reader reads again: lines come, whole, and the count is told.
  std::string got;
  char buffer[65536];
  const bool counted = pane.WaitFor([&](const auto& rows) {
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return rows[6].find(" lines dropped while its reader was not reading.") != std::string::npos;
  });
  EXPECT_TRUE(counted) << Dump(pane);
  EXPECT_EQ(got.rfind("time_utc,", 0), 0u) << got.substr(0, 200);
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
    got.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(reader);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), '\n');
  // Every line whole: 13 fields, the time first.
  std::size_t start = 0;
  for (std::size_t end; (end = got.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = got.substr(start, end - start);
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 12) << line;
  }
}

TEST(SignalLogOutlets, ARotatedThenRemovedLogGoesOnAtItsName) {
  TempDir dir;
  const fs::path log = dir.path() / "s.csv";
  TmuxSession pane(Demo(dir, "--log-signal " + ShellQuote(log.string()) + " --log-interval 0"),
                   dir.path());
  ASSERT_TRUE(pane.WaitFor([&](const auto&) { return Lines(dir.Read("s.csv")) >= 5; }, kStartMs))
      << Dump(pane);
  // As logrotate's default does it.
  fs::rename(log, dir.path() / "s.csv.1");
  dir.Write("s.csv", "");
  ASSERT_TRUE(pane.WaitForRow(
      7, "  Signal log: its file was moved or removed; a new one goes on at its name."))
      << Dump(pane);
  ASSERT_TRUE(pane.WaitFor([&](const auto&) { return Lines(dir.Read("s.csv")) >= 5; }))
      << Dump(pane);
  const std::size_t rotated = Lines(dir.Read("s.csv.1"));
  EXPECT_EQ(dir.Read("s.csv").rfind("time_utc,", 0), 0u);
  fs::remove(log);
  ASSERT_TRUE(pane.WaitFor([&](const auto&) { return Lines(dir.Read("s.csv")) >= 5; }))
      << Dump(pane);
  EXPECT_EQ(dir.Read("s.csv").rfind("time_utc,", 0), 0u);
  // Told once: not again for the removal.
  EXPECT_EQ(pane.Row(7).find("Signal log"), std::string::npos) << Dump(pane);
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
  // Nothing more went to the rotated file once it was noticed.
  EXPECT_EQ(Lines(dir.Read("s.csv.1")), rotated);
}

}  // namespace
}  // namespace korvanta::testing
