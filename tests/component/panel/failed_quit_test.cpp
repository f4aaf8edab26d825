// A quit whose save fails: the failure and its reason on the prompt row, the
// panel running on, and Q saving once the way is clear.
#include <gtest/gtest.h>

#include <string>

#include "faulty_rig.h"
#include "panel/command_loop.h"

namespace korvanta::testing {
namespace {

// A zero step read from the file: the first full redraw with the receiver
// divides by zero, the fallback drops the receiver, and the general error
// handler is in force from then on.
const std::string kZeroStepFile = "14.2,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,0,0\r\n"
                                  "7.05,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,0,0\r\n";

struct QuitCase {
  const char* what;
  const std::string& file;
  bool receiver_known;
};

// The whole program: Q on a directory that refuses renames names the failure
// on the prompt row for the pause, the panel runs on in whatever error mode
// was in force (the receiver kept if it was known), and Q once the renames
// work saves and ends the run.
TEST(SaveFaults, AFailedQuitIsToldOnThePromptRowAndTheNextQSaves) {
  const QuitCase cases[] = {{"the fallback armed", kOldFile, true},
                            {"the general error handler in force", kZeroStepFile, false}};
  const std::string message = " Settings not saved: permission denied (error 75). Q tries again.";
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyRig rig;
    rig.files.PutFile(kCurrent, c.file);
    rig.terminal.set_end_when_exhausted(true);
    rig.files.FailRenamesWithAccessDenied();
    std::string row7;
    bool receiver_known = !c.receiver_known;
    rig.terminal.Key("F", 10000);  // after start-up
    rig.terminal.Type("9.58");
    rig.terminal.Key("q", 100);
    rig.terminal.Do([&] { row7 = rig.console.screen().RowText(7); }, 500);
    rig.terminal.Do([&] {
      receiver_known = rig.program.link.ReceiverKnown();
      rig.files.FailRenamesWithAccessDenied(false);
    }, 3000);
    rig.terminal.Key("Q", 100);
    const ProgramEnd end = RunProgram(rig.program);
    EXPECT_EQ(row7, " " + message + std::string(80 - 1 - message.size(), ' '));
    EXPECT_EQ(receiver_known, c.receiver_known);
    EXPECT_EQ(end.status, 0) << end.error_line;
    EXPECT_EQ(rig.files.Contents(kBackup), c.file);
    EXPECT_EQ(rig.files.Contents(kCurrent)->substr(0, 4), "9.58");  // maybe snapped to 1 kHz
  }
}

}  // namespace
}  // namespace korvanta::testing
