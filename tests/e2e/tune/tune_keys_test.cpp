// The prompts, the adjustment keys and the Tune command on a real terminal:
// the demo panel under tmux at 80x25 against its simulated receiver.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "panel_clock.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

// Rows 5 and 7 carry the clock and the signal strength, which change alone.
bool SameApartFrom(const std::vector<std::string>& before, const std::vector<std::string>& after,
                   int changed_row, std::string* first_difference) {
  for (int row = 1; row <= 25; ++row) {
    if (row == 5 || row == 7 || row == changed_row) continue;
    if (before.at(row - 1) != after.at(row - 1)) {
      *first_difference = "row " + std::to_string(row) + ": \"" + before.at(row - 1) +
                          "\" became \"" + after.at(row - 1) + "\"";
      return false;
    }
  }
  return true;
}

std::string ScreenText(const TmuxSession& panel) {
  std::string text;
  for (const std::string& line : panel.Capture()) text += line + "\n";
  return text;
}

class DemoPanel : public ::testing::Test {
 protected:
  DemoPanel() : panel(std::string(KORVANTA_BIN_DIR) + "/korvanta-demo", dir.path()) {}

  // The default set-up (no settings file) once the first full redraw is up.
  void WaitForPanel() {
    ASSERT_TRUE(panel.WaitForRow(12, " V)olume    =  48         Home/End  Esc to MUTE", 15000))
        << Screen();
    ASSERT_TRUE(panel.WaitForRow(9, " F)requency =  1.39000    Up/Down arrows")) << Screen();
  }

  // One key, then the row that shows it has worked; every other row must be
  // as before.
  void AdjustAndCheck(const std::string& key, int row, const std::string& text) {
    const std::vector<std::string> before = panel.Capture();
    panel.SendKey(key);
    ASSERT_TRUE(panel.WaitForRow(row, text)) << key << "\n" << Screen();
    std::string difference;
    EXPECT_TRUE(SameApartFrom(before, panel.Capture(), row, &difference)) << key << ": " << difference;
  }

  std::string Screen() const { return ScreenText(panel); }

  TempDir dir;
  TmuxSession panel;
};

TEST_F(DemoPanel, TypedFrequencyThenEachAdjustmentKeyRewritesOnlyItsLine) {
  WaitForPanel();
  panel.SendKey("F");
  ASSERT_TRUE(panel.WaitForRow(7, " Enter Frequency in MHz ? ")) << Screen();
  panel.SendText("14.2");
  panel.SendKey("Enter");
  ASSERT_TRUE(panel.WaitForRow(9, " F)requency = 14.20000    Up/Down arrows")) << Screen();

  AdjustAndCheck("Up", 9, " F)requency = 14.20500    Up/Down arrows");
  AdjustAndCheck("Left", 11, " B)andwidth =  6000       Left arrow");
  AdjustAndCheck("Home", 12, " V)olume    =  49         Home/End  Esc to MUTE");
  AdjustAndCheck("Escape", 12, " V)olume    =  0          Home/End  Esc to MUTE");
  AdjustAndCheck("Escape", 12, " V)olume    =  49         Home/End  Esc to MUTE");
  AdjustAndCheck("Right", 10, " S)tepsize  =   .001      Right arrow");

  panel.SendKey("q");
  EXPECT_TRUE(panel.WaitForExit(10000)) << Screen();
}

TEST_F(DemoPanel, TuneSweepsUpwardOnceASecondUntilAKey) {
  WaitForPanel();
  panel.SendKey("t");
  ASSERT_TRUE(panel.WaitForRow(7, " Tune  U)p  D)own or M)emory: ")) << Screen();
  panel.SendKey("u");
  ASSERT_TRUE(panel.WaitForRow(7, " Press R to Reverse, Any Other Key To Stop Tuning."))
      << Screen();
  // 5 kHz a step from 1.39 MHz.
  ASSERT_TRUE(panel.WaitForRow(9, " F)requency =  1.39500")) << Screen();
  ASSERT_TRUE(panel.WaitForRow(9, " F)requency =  1.40000", 3000)) << Screen();
  panel.SendKey("x");
  // The next pass redraws the whole panel: the sweep message is gone.
  ASSERT_TRUE(panel.WaitFor([](const std::vector<std::string>& screen) {
    return screen.at(6).find("Press R") == std::string::npos;
  })) << Screen();
  // A second or more of the command wait, in which a sweep that went on
  // would have stepped (and a sweep shows no new times at all).
  const std::string stopped = panel.Row(9);
  ASSERT_TRUE(WaitForNewTimes(panel)) << "no command wait: the sweep went on\n" << Screen();
  EXPECT_EQ(panel.Row(9), stopped) << "the sweep went on";

  panel.SendKey("q");
  EXPECT_TRUE(panel.WaitForExit(10000)) << Screen();
}

// The frequency of the last "tuned ... MHz" event in the simulator's log;
// negative when there is none.
double LastTunedMhz(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::string line;
  double last = -1;
  while (std::getline(in, line)) {
    const std::size_t at = line.find(" event tuned ");
    if (at != std::string::npos) {
      std::istringstream value(line.substr(at + 13));
      value >> last;
    }
  }
  return last;
}

// The plain panel against the standalone simulator, whose log tells what the
// receiver was tuned to.
TEST(ReceiverFollows, TypedFrequencyAndSweepStepsReachTheReceiver) {
  TempDir dir;
  const std::string bin = KORVANTA_BIN_DIR;
  const std::string command =
      ShellQuote(bin + "/korvanta-sim") + " --link korvanta-serial --log sim.log >/dev/null 2>&1 & "
      "sim=$!; while [ ! -e korvanta-serial ]; do sleep 0.05; done; " +
      ShellQuote(bin + "/korvanta-e2e") + "; status=$?; kill $sim; exit $status";
  TmuxSession panel(command, dir.path());
  const std::filesystem::path log = dir.path() / "sim.log";
  ASSERT_TRUE(panel.WaitForText("Ten-Tec RX-320 PC Radio (ROM", 15000));
  ASSERT_TRUE(panel.WaitForRow(9, " F)requency =  1.39000"));

  panel.SendKey("F");
  ASSERT_TRUE(panel.WaitForRow(7, " Enter Frequency in MHz ? "));
  panel.SendText("14.2");
  panel.SendKey("Enter");
  ASSERT_TRUE(panel.WaitForRow(9, " F)requency = 14.20000"));
  // The full redraw resends the settings; the receiver's own reading of the
  // words lies within a tuning step of the dial.
  EXPECT_TRUE(panel.WaitFor([&](const std::vector<std::string>&) {
    const double mhz = LastTunedMhz(log);
    return mhz > 14.195 && mhz < 14.205;
  })) << LastTunedMhz(log);

  panel.SendKey("t");
  ASSERT_TRUE(panel.WaitForRow(7, " Tune  U)p  D)own or M)emory: "));
  panel.SendKey("d");
  ASSERT_TRUE(panel.WaitForRow(9, " F)requency = 14.19000", 4000));
  panel.SendKey("Escape");
  // Keys typed before the command has ended are discarded: wait for the
  // full redraw that follows it.
  ASSERT_TRUE(panel.WaitFor([](const std::vector<std::string>& screen) {
    return screen.at(6).find("Press R") == std::string::npos;
  })) << ScreenText(panel);
  EXPECT_TRUE(panel.WaitFor([&](const std::vector<std::string>&) {
    const double mhz = LastTunedMhz(log);
    return mhz > 14.185 && mhz < 14.195;
  })) << LastTunedMhz(log);

  panel.SendKey("q");
  EXPECT_TRUE(panel.WaitForExit(10000)) << ScreenText(panel);
}

}  // namespace
}  // namespace korvanta::testing
