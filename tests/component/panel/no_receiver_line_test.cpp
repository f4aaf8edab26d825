// The lasting line that says no receiver is identified (--watch-receiver):
// on the status row, right of the cells the status line uses, for as long as
// no receiver is known, and gone with the full redraw that follows an
// identification. Without the option the row is as ever: nothing there.
#include <gtest/gtest.h>

#include <string>

#include "program_fixture.h"

namespace korvanta::testing {
namespace {

const std::string kLine = "No receiver - press Enter to retry";  // columns 46-79

struct Capture {
  std::string row5;
};

class SilentAtStart : public ProgramTest {
 protected:
  SilentAtStart() : ProgramTest(Silent()) { rig.program.watch_receiver = true; }
};

class Identified : public ProgramTest {
 protected:
  Identified() { rig.program.watch_receiver = true; }
};

TEST_F(SilentAtStart, TheLineStandsUntilAnIdentificationAnswersAndGoesWithItsRedraw) {
  Capture before, after;
  rig.terminal.Do([&] { before.row5 = rig.Row(5); }, 500);
  rig.terminal.Do([&] { rig.port.device().options().silent = false; });
  rig.terminal.Key(keys::kEnter);  // unassigned: identifies, then the message
  rig.terminal.Do([&] { after.row5 = rig.Row(5); }, 3000);
  Run();
  EXPECT_EQ(before.row5, std::string(45, ' ') + kLine + " ");
  ASSERT_TRUE(rig.program.link.ReceiverKnown());
  // The status line of the first poll, and nothing right of it.
  EXPECT_EQ(after.row5.substr(11, 30), "AM   8000   VFO A   MEDIUM    ");
  EXPECT_EQ(after.row5.substr(40), std::string(40, ' '));
}

TEST_F(Identified, AReceiverLostIsToldByTheRedrawThatFollows) {
  Capture polling, lost;
  rig.terminal.Key(keys::kUp);  // keeps the screen: the loss itself redraws
  rig.terminal.Do([&] { polling.row5 = rig.Row(5); }, 500);
  rig.terminal.Do([&] { rig.port.unplugged = true; });
  rig.terminal.Do([&] { lost.row5 = rig.Row(5); }, 2000);
  Run();
  EXPECT_FALSE(rig.program.link.ReceiverKnown());
  EXPECT_EQ(polling.row5.substr(11, 30), "AM   8000   VFO A   MEDIUM    ");
  EXPECT_EQ(polling.row5.substr(40), std::string(40, ' '));
  EXPECT_EQ(lost.row5, std::string(45, ' ') + kLine + " ");
}

// No receiver at the start, and one lost on the way: without the option
// row 5 holds nothing at all.
TEST(NoReceiverLine, WithoutTheOptionRow5StaysEmpty) {
  struct Start {
    const char* what;
    bool silent;  // else answers, then is unplugged
  };
  for (const Start start : {Start{"silent at the start", true}, Start{"lost on the way", false}}) {
    SCOPED_TRACE(start.what);
    TestRig rig(start.silent ? Silent() : sim::DeviceOptions{});
    ScriptAfterStartUp(rig);
    ASSERT_FALSE(rig.program.watch_receiver);
    std::string row5;
    if (!start.silent) {
      rig.terminal.Key(keys::kUp);
      rig.terminal.Do([&] { rig.port.unplugged = true; }, 500);
    }
    rig.terminal.Do([&] { row5 = rig.Row(5); }, 2000);
    RunToTheEnd(rig);
    EXPECT_FALSE(rig.program.link.ReceiverKnown());
    EXPECT_EQ(row5, std::string(80, ' '));
  }
}

}  // namespace
}  // namespace korvanta::testing
