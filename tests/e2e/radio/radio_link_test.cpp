// The panel and the simulated receiver on a real pseudo-terminal at 1200
// bit/s: the demo, the bytes on the line, losing the receiver and getting it
// back.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>
#include <vector>

#include "sim_process.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

constexpr int kStartMs = 20000;

const char* const kDefaultSettings =
    "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";

const std::string kTitleWithReceiver = " Ten-Tec RX-320 PC Radio (ROM 1.06)";
const std::string kTitleWithout = " Ten-Tec RX-320 PC Radio (ROM 0)";
// The full resend for the defaults: W 33, M AM, N for 1.39 MHz AM filter 33,
// V 48, A 0, G MEDIUM.
const std::string kDefaultResend =
    "57 21 0D 0D 4D 30 0D 0D 4E 48 7B 1A A8 82 1A 0D 0D 56 7F 0F 0D 0D 41 7F 3F 0D 0D 47 32 0D 0D";

std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

std::string Dump(const TmuxSession& pane) {
  std::string text;
  for (const auto& line : pane.Capture()) text += "|" + line + "|\n";
  return text;
}

bool WaitForTitle(const TmuxSession& pane, const std::string& title, int timeout_ms) {
  return pane.WaitFor([&](const std::vector<std::string>& rows) { return Trimmed(rows[1]) == title; },
                      timeout_ms);
}

class RadioLine : public ::testing::Test {
 protected:
  void SetUp() override { dir.Write("KORVAHST.DAT", kDefaultSettings); }
  std::string Bin(const std::string& name) const {
    return "exec " + ShellQuote(std::string(KORVANTA_BIN_DIR) + "/" + name) + " 2>stderr.txt";
  }
  TempDir dir;
};

TEST_F(RadioLine, TheDemoFindsItsReceiverAndKeepsPolling) {
  TmuxSession pane(Bin("korvanta-demo"), dir.path());
  ASSERT_TRUE(WaitForTitle(pane, kTitleWithReceiver, kStartMs)) << Dump(pane);
  // The status line: time, mode, bandwidth, VFO, AGC at their columns.
  const std::regex status(R"( \d\d:\d\d:\d\d  AM   8000   VFO A   MEDIUM *)");
  ASSERT_TRUE(pane.WaitFor([&](const auto& rows) { return std::regex_match(rows[4], status); }))
      << Dump(pane);
  // The station on 1.39 MHz (strength about 20000): 86.0 dB, shown as 81.0
  // with 33 "=".
  EXPECT_EQ(Trimmed(pane.Row(7)), "   81.0  " + std::string(33, '='));
  // The clock on the status line ticks: the poll keeps running.
  const std::string first = pane.Row(5).substr(1, 8);
  EXPECT_TRUE(pane.WaitFor([&](const auto& rows) { return rows[4].substr(1, 8) != first; }, 4000))
      << Dump(pane);
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(10000)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
}

TEST_F(RadioLine, StartUpSendsTheQueryThenAllSettingsThenPolls) {
  SimProcess sim(dir.path());
  ASSERT_TRUE(sim.running());
  TmuxSession pane(Bin("korvanta-e2e"), dir.path());
  ASSERT_TRUE(WaitForTitle(pane, kTitleWithReceiver, kStartMs)) << Dump(pane);
  const std::string expected = "3F 0D " + kDefaultResend + " 58 0D 0D";
  ASSERT_TRUE(pane.WaitFor([&](const auto&) { return sim.BytesIn().size() >= expected.size(); }))
      << sim.BytesIn();
  EXPECT_EQ(sim.BytesIn().substr(0, expected.size()), expected);
  // The receiver takes the resend in at line rate; the panel shows itself
  // before that is done.
  EXPECT_TRUE(pane.WaitFor([&](const auto&) { return sim.Events("tuned 1.390000 MHz") == 1; }))
      << sim.BytesIn();

  // Up with the 5 kHz step: the receiver follows the panel.
  pane.SendKey("Up");
  EXPECT_TRUE(pane.WaitForRow(9, " F)requency =  1.39500")) << Dump(pane);
  EXPECT_TRUE(pane.WaitFor([&](const auto&) { return sim.Events("tuned 1.395000 MHz") == 1; }))
      << sim.BytesIn();
}

TEST_F(RadioLine, AReceiverThatHangsUpIsDroppedAndAnUnassignedKeyReconnects) {
  SimProcess sim(dir.path(), {"--return-after", "2"});
  TmuxSession pane(Bin("korvanta-e2e"), dir.path());
  ASSERT_TRUE(WaitForTitle(pane, kTitleWithReceiver, kStartMs)) << Dump(pane);

  sim.Signal(SIGUSR1);
  ASSERT_TRUE(pane.WaitFor([&](const auto&) { return sim.Events("hangup") == 1; }));
  pane.SendKey("Tab");  // a full redraw
  ASSERT_TRUE(WaitForTitle(pane, kTitleWithout, 10000)) << Dump(pane);
  EXPECT_FALSE(pane.Dead());

  // The receiver comes back on a new line; an unassigned key finds it.
  ASSERT_TRUE(pane.WaitFor([&](const auto&) { return sim.Events("line ") == 2; }, 10000));
  pane.SendKey("h");
  ASSERT_TRUE(WaitForTitle(pane, kTitleWithReceiver, 15000)) << Dump(pane);
  EXPECT_EQ(Trimmed(pane.Row(17)), " Tab   Switch to VFO A    M)ode  C)W Pitch   A)GC");
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(10000)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
}

}  // namespace
}  // namespace korvanta::testing
