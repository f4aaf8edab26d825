// A frequency stored off its step grid (a program's set kept in a VFO or a
// memory, or a hand-edited file) is tuned as stored at start and on a memory
// recall, as the frequency line shows it; the arrows then step from it by
// the keys' rule. The receiver's own reading of the tuning words tells what
// was tuned.
#include <cmath>
#include <string>

#include "program_fixture.h"

namespace korvanta::testing {
namespace {

using namespace keys;

long long TunedHz(TestRig& rig) { return std::llround(rig.port.device().state().tuned_mhz * 1e6); }

// VFO A's record, then VFO B's (the defaults').
std::string FileWithVfoA(const std::string& vfo_a) {
  return vfo_a + "\r\n1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
}

TEST(StoredFrequency, VfoAIsTunedAsTheFileHoldsIt) {
  const struct {
    const char* name;
    std::string vfo_a;
    long long tuned_hz;
    std::string row9;
  } cases[] = {
      {"a programs frequency kept by Q", "14.074,\"A\",0,48,49,33000,\"USB\",12,0,\"MEDIUM\",50,.005,-.00007",
       14074000, " F)requency = 14.07400    Up/Down arrows"},
      {"hand edited, AM", "9.5801,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0", 9580100,
       " F)requency =  9.58010    Up/Down arrows"},
      // On its grid the keys' rule stands.
      {"on the grid", "14.07,\"A\",0,48,49,33000,\"USB\",12,0,\"MEDIUM\",50,.005,-.00007", 14070000,
       " F)requency = 14.07000    Up/Down arrows"},
      // Finer than the line's picture: tuned as stored, the line rounds it
      // as it rounds a program's frequency.
      {"finer than the line", "14.074995,\"A\",0,48,49,33000,\"USB\",12,0,\"MEDIUM\",50,.005,-.00007",
       14074995, " F)requency = 14.07500    Up/Down arrows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestRig rig;
    rig.dir.Write("KORVAHST.DAT", FileWithVfoA(c.vfo_a));
    ScriptAfterStartUp(rig);
    rig.terminal.Do([] {}, 500);
    RunToTheEnd(rig);
    EXPECT_LE(std::llabs(TunedHz(rig) - c.tuned_hz), 1) << TunedHz(rig);
    EXPECT_EQ(rig.Row(9).substr(0, c.row9.size()), c.row9);
  }
}

TEST(StoredFrequency, AMemoryIsRecalledAsStoredAndTheArrowsStepByTheGrid) {
  TestRig rig;
  rig.dir.Write("KORVAHST.DAT",
                FileWithVfoA("1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0") +
                    "14.074,\"FT8\",0,48,49,33000,\"USB\",12,0,\"MEDIUM\",50,.005,-.00007\r\n");
  ScriptAfterStartUp(rig);
  long long recalled = 0;
  std::string recalled_row;
  rig.terminal.Key("g", kGap);
  rig.terminal.Do([&] {
    recalled = TunedHz(rig);
    recalled_row = rig.Row(9);
  }, 500);
  rig.terminal.Key(kUp, 100);
  rig.terminal.Do([] {}, 500);
  RunToTheEnd(rig);
  EXPECT_LE(std::llabs(recalled - 14074000), 1) << recalled;
  EXPECT_EQ(recalled_row.substr(0, 24), " F)requency = 14.07400  ");
  // Up adds the step (14.079) and puts it on the 5 kHz grid.
  EXPECT_LE(std::llabs(TunedHz(rig) - 14075000), 1) << TunedHz(rig);
  EXPECT_EQ(rig.Row(9).substr(0, 24), " F)requency = 14.07500  ");
}

}  // namespace
}  // namespace korvanta::testing
