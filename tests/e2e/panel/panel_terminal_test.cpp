// The real program on a real terminal: tmux panes of exact sizes and terminal
// types, with a silent serial line (no receiver) or none at all.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "panel_terminal_fixture.h"

namespace korvanta::testing {
namespace {

TEST_F(PanelTerminal, PanelWithoutReceiverShowsEveryRow) {
  auto pane = Start();
  WaitForPanel(*pane);
  // Rows count from 1 as on the screen, while Capture's vector counts from 0, hence the row - 1
  // below.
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
    // Padded fills the expected text to 80 columns, so stray characters to the right of it fail
    // too; the empty text for row 14 demands a wholly blank row.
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
    // Every key gets a fresh panel, so a message left by the previous key cannot satisfy the wait.
    auto pane = Start();
    WaitForPanel(*pane);
    pane->SendKey(key);
    EXPECT_TRUE(pane->WaitFor(
        [](const std::vector<std::string>& s) { return s.at(6) == Padded(kChoicesMessage); },
        kMessageMs))
        << Dump(*pane);
    // For C-c this is the real check: an interrupt would have ended the program.
    EXPECT_FALSE(pane->Dead());
    // Start constructs the new SilentLine before the assignment destroys the old one. Without this
    // reset both would exist in the same directory for a moment, and the old one's destructor
    // would run last.
    line_.reset();
  }
}

TEST_F(PanelTerminal, LoneEscIsTheEscKeyAndMutes) {
  auto pane = Start();
  WaitForPanel(*pane);
  pane->SendKey("Escape");
  // Nine blanks after "0 " take the same width as eight after "48 ", so the key hints stay in
  // their column.
  EXPECT_TRUE(pane->WaitForRow(12, " V)olume    =  0 " + Blanks(9) + "Home/End  Esc to MUTE"))
      << Dump(*pane);
  // The second Esc brings back 48, so muting must keep the earlier volume.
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
  // The frequency is still the one from the settings file: the abandoned entry changed nothing.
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
  // Covers rows 1 to 23 of the pane's 25, which leaves out the bottom rows where tmux writes.
  for (int row = 0; row < 23; ++row) EXPECT_EQ(screen.at(row), Blanks(80)) << row + 1;
  EXPECT_EQ(dir_.Read("stderr.txt"), "");
}

TEST_F(PanelTerminal, TooSmallTerminalGetsAMessageUntilItIsBigEnough) {
  // The three sizes close in on the limit: 70x20 is too small both ways, 80x23 lacks one row, and
  // 80x24 is just enough.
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

TEST_F(PanelTerminal, HomeEndAndF1WorkUnderOtherTerminalTypes) {
  for (const std::string term : {"xterm-256color", "linux"}) {
    SCOPED_TRACE(term);
    auto pane = Start(term);
    WaitForPanel(*pane);
    // Terminal types can send different escape sequences for the same key. Home must raise the
    // volume from 48 to 49 and End lower it again under each type.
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
  // Needed before the next check: for an empty string find gives npos and size() - 1 wraps to the
  // same value, so the comparison would pass.
  ASSERT_FALSE(error.empty());
  // The first newline is also the last character, which means exactly one line.
  EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  EXPECT_TRUE(std::regex_search(error, std::regex("error (53|75)\\b"))) << error;
  EXPECT_NE(error.find("korvanta-serial"), std::string::npos) << error;
}

TEST_F(PanelTerminal, TerminationSignalsRestoreTheTerminalAndReportTheSignal) {
  struct Case {
    int signal_number;
    int status;
  };
  // The statuses follow the shell's rule of 128 plus the signal number: 15 gives 143, 1 gives 129
  // and 2 gives 130.
  for (const Case c : {Case{SIGTERM, 143}, Case{SIGHUP, 129}, Case{SIGINT, 130}}) {
    SCOPED_TRACE(c.signal_number);
    auto pane = Start();
    WaitForPanel(*pane);
    ASSERT_EQ(::kill(pane->PanePid(), c.signal_number), 0);
    ASSERT_TRUE(pane->WaitForExit(kMessageMs)) << Dump(*pane);
    EXPECT_EQ(pane->ExitStatus(), c.status);
    // Row 3 held the panel's title, so blanks there show that the panel's screen was left.
    EXPECT_EQ(pane->Row(3), Blanks(80)) << Dump(*pane);
    line_.reset();
  }
}

}  // namespace
}  // namespace korvanta::testing
