// The listener's desk in the real demo under tmux: the schedule's station
// under the panel, a signal log written line by line, and a log on a full
// device told once while the panel runs on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "program_pane.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

// All day, every day: what the strip shows does not hang on the clock.
const std::string kFixture =
    "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;Start:60;"
    "Stop:60;\n"
    "1390;0000-2400;;ROU;Radio Fixture;R;EEu;;1;;\n"
    "7100;0000-2400;;X;Seven One Hundred;E;Eu;;1;;\n"
    "this line is not a schedule line\n";

std::string Demo(const TempDir& dir, const std::string& args) {
  return "TMPDIR=" + ShellQuote(dir.path().string()) + " exec " +
         ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-demo") + " " + args;
}

TEST(DeskOptions, TheDemoShowsTheScheduledStationAtTheTunedFrequency) {
  TempDir dir;
  dir.Write("sked.csv", kFixture);
  TmuxSession pane(Demo(dir, "--schedule " + ShellQuote((dir.path() / "sked.csv").string())),
                   dir.path());
  // The unreadable line is told once at start.
  ASSERT_TRUE(pane.WaitForRow(7, "  Schedule: 1 line not read (line 4).", kStartMs)) << Dump(pane);
  ASSERT_TRUE(pane.WaitForRow(20, "     1390 0000-2400 Radio Fixture ", kStartMs)) << Dump(pane);
  // Days (daily: blank), ITU country, site (none), language, target.
  EXPECT_EQ(pane.Row(20).substr(52), std::string(6, ' ') + " ROU " + std::string(7, ' ') + " R   EEu  ")
      << Dump(pane);
  pane.SendKey("F");
  ASSERT_TRUE(pane.WaitForRow(7, " Enter Frequency in MHz ? ")) << Dump(pane);
  EXPECT_EQ(pane.Row(20), std::string(80, ' ')) << Dump(pane);
  pane.SendText("7.1");
  pane.SendKey("Enter");
  ASSERT_TRUE(pane.WaitForRow(20, "     7100 0000-2400 Seven One Hundred ")) << Dump(pane);
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
}

TEST(DeskOptions, TheRealSeasonIsReadWholeAndShown) {
  TempDir dir;
  TmuxSession pane(
      Demo(dir, "--schedule " + ShellQuote(std::string(KORVANTA_SOURCE_DIR) + "/tests/data/sked-a26.csv")),
      dir.path());
  // No line left out, so nothing is told: row 7 goes from blank to the
  // strength line.
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return rows[6].find("=") != std::string::npos; },
                           kStartMs))
      << Dump(pane);
  pane.SendKey("F");
  ASSERT_TRUE(pane.WaitForRow(7, " Enter Frequency in MHz ? ")) << Dump(pane);
  pane.SendText("5");
  pane.SendKey("Enter");
  // 5000 kHz: four time signals on the air all day, every day, in the
  // file's order.
  const std::string tail = std::string(6, ' ');
  ASSERT_TRUE(pane.WaitForRow(20, "     5000 0000-2400 BPM Xian" + std::string(24, ' ') + tail +
                                      " CHN " + std::string(7, ' ') + " -TS CHN  "))
      << Dump(pane);
  EXPECT_EQ(pane.Row(21), "     5000 0000-2400 WWVH Hawaii (f.ann.)" + std::string(12, ' ') + tail +
                              " HWA " + std::string(7, ' ') + " -TS USA  ");
  EXPECT_EQ(pane.Row(22), "     5000 0000-2400 HLA Taedok" + std::string(22, ' ') + tail + " KOR " +
                              std::string(7, ' ') + " -TS KOR  ");
  EXPECT_EQ(pane.Row(23), "     5000 0000-2400 WWV Colorado (m.ann.)" + std::string(11, ' ') + tail +
                              " USA " + std::string(7, ' ') + " -TS USA  ");
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
}

TEST(DeskOptions, ANewSeasonIsReadWithoutARestart) {
  TempDir dir;
  dir.Write("sked.csv", kFixture);
  TmuxSession pane(Demo(dir, "--schedule sked.csv"), dir.path());
  ASSERT_TRUE(pane.WaitForRow(20, "     1390 0000-2400 Radio Fixture ", kStartMs)) << Dump(pane);
  // The real season put in its place, as a download renamed over it would.
  fs::copy_file(std::string(KORVANTA_SOURCE_DIR) + "/tests/data/sked-a26.csv", dir.path() / "next.csv");
  fs::rename(dir.path() / "next.csv", dir.path() / "sked.csv");
  ASSERT_TRUE(pane.WaitForRow(7, "  Schedule reloaded: 9391 lines read.", kStartMs)) << Dump(pane);
  // 1.39 MHz in the real season: nothing within 2 kHz (its nearest, 1386 kHz, is 4 away).
  ASSERT_TRUE(pane.WaitForRow(20, " No station in the schedule within 2 kHz. ")) << Dump(pane);
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return rows[6].find("=") != std::string::npos; }))
      << Dump(pane);
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
}

TEST(DeskOptions, TheSignalLogIsWrittenLineByLine) {
  TempDir dir;
  const fs::path log = dir.path() / "signal.csv";
  TmuxSession pane(Demo(dir, "--log-signal " + ShellQuote(log.string()) + " --log-interval 0"),
                   dir.path());
  ASSERT_TRUE(pane.WaitForText("VFO A", kStartMs)) << Dump(pane);
  // Lines reach the file while the panel runs, not at its end.
  const bool written = pane.WaitFor([&](const auto&) {
    const std::string text = dir.Read("signal.csv");
    return std::count(text.begin(), text.end(), '\n') >= 5;
  });
  EXPECT_TRUE(written) << dir.Read("signal.csv");
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  const std::string text = dir.Read("signal.csv");
  EXPECT_EQ(text.rfind("time_utc,frequency_hz,mode,filter_hz,agc,vfo,raw_last,raw_lowest,"
                       "raw_highest,db_shown,memory,dbm,s_units\n", 0), 0u) << text;
  EXPECT_NE(text.find(",1390000,AM,8000,MEDIUM,A,"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');
}

TEST(DeskOptions, AFullDeviceIsToldOnceAndThePanelRunsOn) {
  // /dev/full stands in for a full disk: every write fails with ENOSPC, and
  // it needs neither root nor a mount.
  if (::access("/dev/full", W_OK) != 0) {
    GTEST_SKIP() << "cannot set up a full disk: /dev/full is missing or not writable here";
  }
  TempDir dir;
  TmuxSession pane(Demo(dir, "--log-signal /dev/full --log-interval 0"), dir.path());
  ASSERT_TRUE(pane.WaitForRow(7, "  Signal log stopped: no space left on device (error 61).",
                              kStartMs))
      << Dump(pane);
  // The panel runs on: the strength line comes back, a key still tunes.
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return rows[6].find("=") != std::string::npos; }))
      << Dump(pane);
  pane.SendKey("Up");
  ASSERT_TRUE(pane.WaitForRow(9, " F)requency =  1.39500 ")) << Dump(pane);
  // Told once only.
  TmuxSession::Sleep(3000);
  EXPECT_EQ(pane.Row(7).find("Signal log"), std::string::npos) << Dump(pane);
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
}

}  // namespace
}  // namespace korvanta::testing
