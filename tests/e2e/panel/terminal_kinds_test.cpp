// The terminals the panel runs on: 80x24 is enough, and a terminal that
// cannot place the cursor is refused before anything is drawn.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "panel_terminal_fixture.h"

namespace korvanta::testing {
namespace {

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

}  // namespace
}  // namespace korvanta::testing
