// Ctrl+C in a prompt ends the run without saving, and "*Break*" stays
// readable on the normal screen once the terminal is restored.
#include <gtest/gtest.h>

#include "program_pane.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

using BreakLine = ProgramPane;

TEST_F(BreakLine, CtrlCInAPromptLeavesBreakOnTheNormalScreen) {
  SimProcess sim(dir_.path());
  TmuxSession pane(PanelThenWait("", ""), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  pane.SendKey("f");
  ASSERT_TRUE(pane.WaitForText("Enter Frequency in MHz ?")) << Dump(pane);
  pane.SendText("1");
  pane.SendKey("C-c");
  ASSERT_TRUE(pane.WaitForText("[ended 130]")) << Dump(pane);
  // The panel is gone; the word it wrote last is on the shell's screen.
  EXPECT_FALSE(pane.WaitForText("Ten-Tec", 100)) << Dump(pane);
  EXPECT_TRUE(pane.WaitForText("*Break*", 100)) << Dump(pane);
  EXPECT_EQ(dir_.Read("KORVAHST.DAT"), kDefaultSettings);  // nothing saved
}

}  // namespace
}  // namespace korvanta::testing
