// The real program on a real terminal: tmux panes of exact sizes and terminal
// types, with a silent serial line (no receiver) or none at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "silent_line.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

constexpr int kStartMs = 20000;  // identification gives up, then its 2 s message
constexpr int kMessageMs = 15000;

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// The settings file of a first run with the defaults: start-up reads it
// instead of pausing over the missing-file message.
const char* const kDefaultSettings =
    "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";

const std::string kPanelTitle = " KORVANTA (Ver. 1.11)";
const std::string kChoicesMessage = "  That isn't one of the choices.";
const std::string kVolume48 = " V)olume    =  48 " + Blanks(8) + "Home/End  Esc to MUTE";
const std::string kVolume49 = " V)olume    =  49 " + Blanks(8) + "Home/End  Esc to MUTE";

class PanelTerminal : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("KORVAHST.DAT", kDefaultSettings); }

  // `after` runs in the pane's shell once the panel has ended.
  std::unique_ptr<TmuxSession> Start(const std::string& term = "tmux-256color", int cols = 80,
                                     int rows = 25, bool with_line = true,
                                     const std::string& after = "") {
    if (with_line) line_ = std::make_unique<SilentLine>(dir_.path());
    const std::string command =
        ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e") + " 2>stderr.txt" + after;
    return std::make_unique<TmuxSession>(command, dir_.path(), cols, rows, term);
  }

  static void WaitForPanel(const TmuxSession& pane) {
    ASSERT_TRUE(pane.WaitForRow(3, kPanelTitle, kStartMs)) << Dump(pane);
  }

  static std::string Dump(const TmuxSession& pane) {
    std::string text;
    for (const auto& line : pane.Capture()) text += "|" + line + "|\n";
    return text;
  }

  TempDir dir_;
  std::unique_ptr<SilentLine> line_;
};

TEST_F(PanelTerminal, PanelWithoutReceiverShowsEveryRow) {
  auto pane = Start();
  WaitForPanel(*pane);
  struct Row {
    int row;
    std::string text;
  };
  const std::vector<Row> rows = {
      {2, " Ten-Tec RX-320 PC Radio (ROM 0)"},
      {3, kPanelTitle},
      {9, " F)requency =  1.39000" + Blanks(4) + "Up/Down arrows"},
      {10, " S)tepsize  =   .005 " + Blanks(3) + Blanks(2) + "Right arrow"},
      {11, " B)andwidth =  8000 " + Blanks(3) + Blanks(3) + "Left arrow"},
      {12, kVolume48},
      {14, ""},
      {15, Blanks(10) + " Del  Ins"},
      {17, " Tab   Switch to VFO B" + Blanks(4) + "M)ode  C)W Pitch   A)GC"},
      {18, " =     Copy VFO  A-->B" + Blanks(4) + "T)une  L)inelevel  Q)uit"},
  };
  const auto screen = pane->Capture();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(screen.at(r.row - 1), Padded(r.text));
  }
  EXPECT_FALSE(pane->CursorState().shown);
}

TEST_F(PanelTerminal, TabSwitchesTheVfoRowsAndBack) {
  auto pane = Start();
  WaitForPanel(*pane);
  pane->SendKey("Tab");
  EXPECT_TRUE(pane->WaitForRow(17, " Tab   Switch to VFO A ")) << Dump(*pane);
  EXPECT_TRUE(pane->WaitForRow(18, " =     Copy VFO  B-->A ")) << Dump(*pane);
  pane->SendKey("Tab");
  EXPECT_TRUE(pane->WaitForRow(17, " Tab   Switch to VFO B ")) << Dump(*pane);
  EXPECT_TRUE(pane->WaitForRow(18, " =     Copy VFO  A-->B ")) << Dump(*pane);
}

TEST_F(PanelTerminal, UnassignedKeysShowTheMessageOnThePromptRow) {
  // Ctrl+C is a key here, not a signal: the terminal is in raw mode.
  for (const std::string key : {"h", "F1", "C-c"}) {
    SCOPED_TRACE(key);
    auto pane = Start();
    WaitForPanel(*pane);
    pane->SendKey(key);
    EXPECT_TRUE(pane->WaitFor(
        [](const std::vector<std::string>& s) { return s.at(6) == Padded(kChoicesMessage); },
        kMessageMs))
        << Dump(*pane);
    EXPECT_FALSE(pane->Dead());
    line_.reset();
  }
}

TEST_F(PanelTerminal, LoneEscIsTheEscKeyAndMutes) {
  auto pane = Start();
  WaitForPanel(*pane);
  pane->SendKey("Escape");
  EXPECT_TRUE(pane->WaitForRow(12, " V)olume    =  0 " + Blanks(9) + "Home/End  Esc to MUTE"))
      << Dump(*pane);
  pane->SendKey("Escape");
  EXPECT_TRUE(pane->WaitForRow(12, kVolume48)) << Dump(*pane);
}

TEST_F(PanelTerminal, TypedAnswerShowsTheCursorAndCodePageCharacters) {
  auto pane = Start();
  WaitForPanel(*pane);
  EXPECT_FALSE(pane->CursorState().shown);
  pane->SendKey("f");
  EXPECT_TRUE(pane->WaitFor([&](const auto&) { return pane->CursorState().shown; })) << Dump(*pane);
  // e acute is in code page 437 and comes back as its glyph; the euro sign is
  // not, and is refused.
  pane->SendText("\xc3\xa9\xe2\x82\xacx");
  EXPECT_TRUE(pane->WaitForText("\xc3\xa9x")) << Dump(*pane);
  pane->SendKey("Escape");
  pane->SendKey("Enter");
  EXPECT_TRUE(pane->WaitFor([&](const auto&) { return !pane->CursorState().shown; }))
      << Dump(*pane);
  EXPECT_TRUE(pane->WaitForRow(9, " F)requency =  1.39000 ")) << Dump(*pane);
}

TEST_F(PanelTerminal, QuitEndsWithStatusZeroAndTheTerminalRestored) {
  auto pane = Start();
  WaitForPanel(*pane);
  pane->SendKey("q");
  ASSERT_TRUE(pane->WaitForExit(kMessageMs)) << Dump(*pane);
  EXPECT_EQ(pane->ExitStatus(), 0);
  // Back on the terminal's own screen: nothing of the panel is left (tmux
  // writes its "Pane is dead" note on the last row).
  const auto screen = pane->Capture();
  for (int row = 0; row < 23; ++row) EXPECT_EQ(screen.at(row), Blanks(80)) << row + 1;
  EXPECT_EQ(dir_.Read("stderr.txt"), "");
}

TEST_F(PanelTerminal, TooSmallTerminalGetsAMessageUntilItIsBigEnough) {
  auto pane = Start("tmux-256color", 70, 20);
  EXPECT_TRUE(pane->WaitForRow(
      1, "KORVANTA needs a terminal of at least 80x24; this one is 70x20.", kStartMs))
      << Dump(*pane);
  pane->Resize(80, 23);
  EXPECT_TRUE(pane->WaitForRow(
      1, "KORVANTA needs a terminal of at least 80x24; this one is 80x23.", kStartMs))
      << Dump(*pane);
  pane->Resize(80, 24);
  WaitForPanel(*pane);
  EXPECT_EQ(pane->Row(12), Padded(kVolume48));
  // Keys kept working meanwhile, and still do.
  pane->SendKey("Home");
  EXPECT_TRUE(pane->WaitForRow(12, kVolume49)) << Dump(*pane);
}

TEST_F(PanelTerminal, EightyByTwentyFourShowsThePanelAndItsScreens) {
  auto pane = Start("tmux-256color", 80, 24);
  WaitForPanel(*pane);
  EXPECT_EQ(pane->Capture().size(), 24u);
  EXPECT_EQ(pane->Row(18), Padded(" =     Copy VFO  A-->B" + Blanks(4) + "T)une  L)inelevel  Q)uit"));
  for (int row = 19; row <= 24; ++row) EXPECT_EQ(pane->Row(row), Blanks(80)) << row;
  // The filter screen asks on row 20, the lowest row a screen writes to by
  // placing the cursor.
  pane->SendKey("b");
  EXPECT_TRUE(pane->WaitForRow(20, " Enter Filter Number (0-33) ? ")) << Dump(*pane);
  // Its last row of filters, 11, 22 and 33, on row 18.
  EXPECT_TRUE(std::regex_search(pane->Row(18), std::regex("^  11 .* 22 .* 33 "))) << Dump(*pane);
  pane->SendKey("Enter");
  EXPECT_TRUE(pane->WaitForRow(12, kVolume48)) << Dump(*pane);
  pane->SendKey("q");
  ASSERT_TRUE(pane->WaitForExit(kMessageMs)) << Dump(*pane);
  EXPECT_EQ(pane->ExitStatus(), 0);
}

TEST_F(PanelTerminal, TerminalsThatCannotBeDrawnOnAreRefused) {
  struct Case {
    std::string term, error_part;
  };
  for (const Case& c : {Case{"dumb", "TERM=dumb"}, Case{"korvanta-no-such-terminal", "not known"}}) {
    SCOPED_TRACE(c.term);
    auto pane = Start(c.term);
    ASSERT_TRUE(pane->WaitForExit(kStartMs)) << Dump(*pane);
    EXPECT_EQ(pane->ExitStatus(), 1);
    const std::string error = dir_.Read("stderr.txt");
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;  // one line
    EXPECT_EQ(error.rfind("korvanta: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    line_.reset();
  }
}

TEST_F(PanelTerminal, HomeEndAndF1WorkUnderOtherTerminalTypes) {
  for (const std::string term : {"xterm-256color", "linux"}) {
    SCOPED_TRACE(term);
    auto pane = Start(term);
    WaitForPanel(*pane);
    pane->SendKey("Home");
    EXPECT_TRUE(pane->WaitForRow(12, kVolume49)) << Dump(*pane);
    pane->SendKey("End");
    EXPECT_TRUE(pane->WaitForRow(12, kVolume48)) << Dump(*pane);
    pane->SendKey("F1");
    EXPECT_TRUE(pane->WaitForRow(7, kChoicesMessage, kMessageMs)) << Dump(*pane);
    line_.reset();
  }
}

TEST_F(PanelTerminal, NoSerialPortEndsWithOneErrorLineOnStandardError) {
  auto pane = Start("tmux-256color", 80, 25, /*with_line=*/false);
  ASSERT_TRUE(pane->WaitForExit(kStartMs)) << Dump(*pane);
  EXPECT_NE(pane->ExitStatus(), 0);
  const std::string error = dir_.Read("stderr.txt");
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  EXPECT_TRUE(std::regex_search(error, std::regex("error (53|75)\\b"))) << error;
  EXPECT_NE(error.find("korvanta-serial"), std::string::npos) << error;
}

TEST_F(PanelTerminal, TerminationSignalsRestoreTheTerminalAndReportTheSignal) {
  struct Case {
    int signal_number;
    int status;
  };
  for (const Case c : {Case{SIGTERM, 143}, Case{SIGHUP, 129}, Case{SIGINT, 130}}) {
    SCOPED_TRACE(c.signal_number);
    auto pane = Start();
    WaitForPanel(*pane);
    ASSERT_EQ(::kill(pane->PanePid(), c.signal_number), 0);
    ASSERT_TRUE(pane->WaitForExit(kMessageMs)) << Dump(*pane);
    EXPECT_EQ(pane->ExitStatus(), c.status);
    EXPECT_EQ(pane->Row(3), Blanks(80)) << Dump(*pane);
    line_.reset();
  }
}

struct SignalCase {
  const char* name;
  int signal_number;
};

class SignalDuringAPrompt : public PanelTerminal,
                            public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalDuringAPrompt, LeavesTheTerminalCookedWithEcho) {
  const SignalCase c = GetParam();
  // No core file from the crash signals: the pane inherits this limit.
  const rlimit no_core{0, 0};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
  // Once the panel is gone the shell reads the terminal's settings, then
  // waits for Enter: its own end would hang the terminal up, and output that
  // tmux has not read yet might be lost.
  auto pane = Start("tmux-256color", 80, 25, true,
                    "; s=$?; stty -a > stty.txt; echo \"[ended $s]\"; read reply; exit $s");
  WaitForPanel(*pane);
  pane->SendKey("f");  // the frequency prompt: cursor shown, line editor raw
  ASSERT_TRUE(pane->WaitForRow(7, " Enter Frequency in MHz ? ")) << Dump(*pane);
  ASSERT_TRUE(pane->WaitFor([&](const auto&) { return pane->CursorState().shown; })) << Dump(*pane);
  ASSERT_EQ(::kill(pane->PanePid(), c.signal_number), 0);
  // The handler's status, or the shell's for a process a signal ended.
  const std::string ended = "[ended " + std::to_string(128 + c.signal_number) + "]";
  ASSERT_TRUE(pane->WaitForText(ended, kMessageMs)) << Dump(*pane);
  const std::string settings = dir_.Read("stty.txt");
  EXPECT_TRUE(std::regex_search(settings, std::regex("(^|\\s)icanon(\\s|$)"))) << settings;
  EXPECT_TRUE(std::regex_search(settings, std::regex("(^|\\s)echo(\\s|$)"))) << settings;
  EXPECT_EQ(pane->Row(3), Blanks(80)) << Dump(*pane);  // off the panel's screen
  EXPECT_TRUE(pane->CursorState().shown);
  pane->SendKey("Enter");
  ASSERT_TRUE(pane->WaitForExit(kMessageMs)) << Dump(*pane);
  EXPECT_EQ(pane->ExitStatus(), 128 + c.signal_number);
}

INSTANTIATE_TEST_SUITE_P(EndingAndCrashSignals, SignalDuringAPrompt,
                         ::testing::Values(SignalCase{"SIGUSR1", SIGUSR1}, SignalCase{"SIGUSR2", SIGUSR2},
                                           SignalCase{"SIGALRM", SIGALRM}, SignalCase{"SIGABRT", SIGABRT},
                                           SignalCase{"SIGSEGV", SIGSEGV}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace korvanta::testing
