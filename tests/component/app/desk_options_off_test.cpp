// Without the desk's options the panel is the panel as it was: the same
// script of keys gives the same screen after every key and the same bytes
// on the wire, whether the desk's wiring ran with nothing to do, ran with
// only a signal log (which writes no cell), or was never there at all.
#include <functional>
#include <vector>

#include "../panel/program_fixture.h"
#include "app/desk_setup.h"

namespace korvanta::testing {
namespace {

struct Session {
  std::vector<std::string> screens;  // after each scripted step
  std::string wire;
};

// The same keys for every run; a screen dump after each.
Session RunScript(const std::function<void(TestRig&)>& prepare) {
  TestRig rig;
  rig.terminal.set_end_when_exhausted(true);
  rig.terminal.Do([] {}, kStartUp);
  prepare(rig);
  Session session;
  const auto snap = [&] { session.screens.push_back(rig.console.screen().Dump()); };
  const std::vector<std::string> steps = {keys::kUp, keys::kLeft, keys::kRight, keys::kHome,
                                          keys::kEsc, keys::kTab, keys::kTab, keys::kIns};
  rig.terminal.Do(snap, 500);
  for (const std::string& key : steps) {
    rig.terminal.Key(key, 700);
    rig.terminal.Do(snap, 700);
  }
  rig.terminal.Type("RFI");
  rig.terminal.Do(snap, 700);
  rig.terminal.Key("F", 700);
  rig.terminal.Do(snap, 300);
  rig.terminal.Type("7.1");
  rig.terminal.Do(snap, 700);
  rig.terminal.Key("M", 700);
  rig.terminal.Key("U", 300);
  rig.terminal.Do(snap, 700);
  rig.terminal.Key("B", 700);
  rig.terminal.Do(snap, 300);
  rig.terminal.Key(keys::kEsc, 300);
  rig.terminal.Do(snap, 700);
  try {
    RunProgram(rig.program);
  } catch (const ScriptEnded&) {
  }
  snap();
  session.wire = rig.port.written();
  return session;
}

TEST(DeskOptionsOff, ScreenAndWireAreByteForByteAsWithoutTheDesk) {
  const Session without = RunScript([](TestRig&) {});
  const DeskSetup nothing{DeskOptions{}};
  const Session off = RunScript([&](TestRig& rig) { nothing.AttachTo(rig.program); });
  TempDir dir;
  DeskOptions log_only;
  log_only.signal_log_path = (dir.path() / "signal.csv").string();
  log_only.correction = {0, 0};
  const DeskSetup logging{log_only};
  const Session logged = RunScript([&](TestRig& rig) { logging.AttachTo(rig.program); });

  ASSERT_EQ(without.screens.size(), 16u);
  EXPECT_NE(without.screens[1].find(" F)requency =  1.39500"), std::string::npos);  // Up was taken
  for (std::size_t i = 0; i < without.screens.size(); ++i) {
    SCOPED_TRACE("screen " + std::to_string(i));
    EXPECT_EQ(off.screens[i], without.screens[i]);
    EXPECT_EQ(logged.screens[i], without.screens[i]);
  }
  EXPECT_EQ(Hex(off.wire), Hex(without.wire));
  EXPECT_EQ(Hex(logged.wire), Hex(without.wire));
  // The first full resend is today's, byte for byte (worked out by hand).
  EXPECT_NE(Hex(without.wire).find(kDefaultResend), std::string::npos);
  // Rows 19-25 under the panel stay blank without a schedule.
  std::string blank_rows;
  for (int row = 19; row <= 25; ++row) blank_rows += std::string(80, ' ') + "\n";
  EXPECT_EQ(without.screens.front().substr(18 * 81), blank_rows);
}

TEST(DeskOptionsOff, ACorrectionChangesOnlyTheTuningCommandsFineWord) {
  DeskOptions corrected;
  corrected.correction = {40, 0};
  const DeskSetup setup{corrected};
  const Session moved = RunScript([&](TestRig& rig) { setup.AttachTo(rig.program); });
  // 1.39 MHz in AM with filter 33: 1.38875 + 0.00004 MHz, stored 1.38879001,
  // x 400 = 555.516, fine 0.51600 x 13650 = 7043 (0x1B83) instead of 6824.
  const std::string resend =
      "57 21 0D 0D 4D 30 0D 0D 4E 48 7B 1B 83 82 1A 0D 0D 56 7F 0F 0D 0D 41 7F 3F 0D 0D 47 32 0D 0D";
  EXPECT_NE(Hex(moved.wire).find(resend), std::string::npos) << Hex(moved.wire);
  // The panel still shows the dial frequency.
  const Session plain = RunScript([](TestRig&) {});
  EXPECT_EQ(moved.screens.front().substr(8 * 81, 81), plain.screens.front().substr(8 * 81, 81));
}

}  // namespace
}  // namespace korvanta::testing
