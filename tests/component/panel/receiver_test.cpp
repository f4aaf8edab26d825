// The program with the simulated receiver: identification, the full resend,
// the signal poll, and the fallback that drops a receiver that fails.
#include "program_fixture.h"

namespace korvanta::testing {
namespace {

sim::DeviceOptions Identifying(const std::string& id) {
  sim::DeviceOptions o;
  o.identification = id;
  return o;
}

using WithReceiver = ProgramTest;

TEST_F(WithReceiver, StartUpIdentifiesThenSendsAllSettingsThenPolls) {
  Run();
  EXPECT_EQ(rig.program.link.receiver_id(), "VER 1066\r");
  const std::string wire = Hex(rig.port.written());
  const std::string start = "3F 0D " + kDefaultResend + " 58 0D 0D";
  ASSERT_EQ(wire.substr(0, start.size()), start);
  // Then nothing but polls, one after another, while no key comes.
  for (std::size_t i = start.size(); i < wire.size(); i += 9) {
    EXPECT_EQ(wire.substr(i, 9), " 58 0D 0D") << i;
  }
  EXPECT_EQ(rig.Trimmed(2), " Ten-Tec RX-320 PC Radio (ROM 1.06)");
  // The poll drew the status line and the signal line.
  EXPECT_EQ(rig.Row(5).substr(1, 8), rig.console.TimeOfDayText());
  EXPECT_EQ(rig.Row(5).substr(11, 30), "AM   8000   VFO A   MEDIUM    ");
  EXPECT_EQ(rig.Row(7).substr(5, 1), ".");
}

class FourByteAnswer : public ProgramTest {
 protected:
  FourByteAnswer() : ProgramTest(Identifying("VER\r")) {}
};

TEST_F(FourByteAnswer, IsNotEnoughToIdentify) {
  Run();
  EXPECT_FALSE(rig.program.link.ReceiverKnown());
  EXPECT_TRUE(rig.program.fallback_armed);
  EXPECT_EQ(rig.Trimmed(2), " Ten-Tec RX-320 PC Radio (ROM 0)");
  // Only the query, sent once: no resend and no poll without a receiver.
  EXPECT_EQ(Hex(rig.port.written()), "3F 0D");
}

class FiveByteAnswer : public ProgramTest {
 protected:
  FiveByteAnswer() : ProgramTest(Identifying("ABCD\r")) {}
};

TEST_F(FiveByteAnswer, IdentifiesAndIsKeptByteForByte) {
  Run();
  EXPECT_EQ(rig.program.link.receiver_id(), "ABCD\r");
  // Characters 5 to 7 hold no number: ROM 0, but a receiver is known.
  EXPECT_EQ(rig.Trimmed(2), " Ten-Tec RX-320 PC Radio (ROM 0)");
  EXPECT_EQ(Hex(rig.port.written().substr(2, 4)), "57 21 0D 0D");
}

// Not only the first field: the line is drained whole before the query, so
// nothing from before leads the id (the poll's clean-up is unchanged).
TEST_F(WithReceiver, BytesWaitingBeforeTheQueryAreDrainedWhole) {
  rig.port.incoming() = "DSP START\rxy";
  Run();
  EXPECT_EQ(rig.program.link.receiver_id(), "VER 1066\r");
}

TEST_F(WithReceiver, NoReceiverMessageStandsWhileTheReceiverIsSilent) {
  rig.port.device().options().silent = true;
  // Start-up: calibration, the settings-file message (2 s), ten delays, then
  // the message with its own 2 s pause: 3 s in, it is on the prompt row.
  std::string row7;
  TestRig& r = rig;
  r.terminal.DoAt([&] { row7 = r.Trimmed(7); }, 3000);
  Run();
  EXPECT_EQ(row7, " Not able to connect to radio.  Check power and data connections.");
  EXPECT_FALSE(rig.program.link.ReceiverKnown());
}

// A zero step comes only from a file (the S prompt refuses one): the full
// redraw divides by zero while tuning.
const std::string kZeroStepA = "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,0,0\r\n";
const std::string kZeroStepB = "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,0,0\r\n";

// The first failure after an identification drops the receiver; the second
// one ends the program.
TEST_F(WithReceiver, FallbackFiresOnceThenTheGeneralHandlerEndsTheProgram) {
  // The first full redraw divides by zero, which drops the receiver; Up then
  // divides again, which ends the program.
  rig.dir.Write("KORVAHST.DAT", kZeroStepA + kZeroStepB);
  rig.terminal.Key(keys::kUp);
  ProgramRun run = Run();
  ASSERT_TRUE(run.end.has_value());
  EXPECT_EQ(run.end->status, 1);
  EXPECT_NE(run.end->error_line.find("error 11"), std::string::npos) << run.end->error_line;
  EXPECT_FALSE(rig.program.link.ReceiverKnown());
  // The screen is left cleared.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.Trimmed(row), "") << row;
}

TEST_F(WithReceiver, AfterTheFallbackAnIdentificationArmsItAgain) {
  rig.dir.Write("KORVAHST.DAT", kZeroStepA + kZeroStepB);  // the first redraw fails: dropped
  rig.terminal.Key("S");
  rig.terminal.Type("5");
  rig.terminal.Key("h", kGap);         // unassigned: identifies again (armed)
  rig.terminal.Key(keys::kTab, 5000);  // VFO B's zero step fails: dropped, not the end
  ProgramRun run = Run();
  EXPECT_FALSE(run.end.has_value());
  EXPECT_FALSE(rig.program.link.ReceiverKnown());
  EXPECT_EQ(rig.program.vfos.active, 'B');
}

TEST_F(WithReceiver, SilentReceiverAfterIdentificationIsDroppedAndThePanelRunsOn) {
  TestRig& r = rig;
  r.terminal.Do([&r] { r.port.device().options().silent = true; }, 3000);
  r.terminal.Key(keys::kTab, 3000);
  ProgramRun run = Run();
  EXPECT_FALSE(run.end.has_value());
  EXPECT_FALSE(rig.program.link.ReceiverKnown());
  EXPECT_FALSE(rig.program.fallback_armed);
  EXPECT_EQ(rig.Trimmed(2), " Ten-Tec RX-320 PC Radio (ROM 0)");
  EXPECT_EQ(rig.program.vfos.active, 'B');
}

// An unplugged adapter: the poll fails and the receiver is dropped; keys that
// send go on working (nothing listens, nothing fails); once it is back, an
// unassigned key reopens the channel and identifies the receiver again.
TEST_F(WithReceiver, UnpluggedAdapterIsDroppedThenReopenedByAnUnassignedKey) {
  TestRig& r = rig;
  r.terminal.DoAt([&r] { r.port.unplugged = true; }, 3000);
  r.terminal.Key(keys::kUp, 1000);
  r.terminal.Key(keys::kHome, kGap);
  r.terminal.Do([&r] { EXPECT_FALSE(r.program.link.ReceiverKnown()); }, kGap);
  r.terminal.Do([&r] { r.port.unplugged = false; }, kGap);
  r.terminal.Key("h", kGap);
  ProgramRun run = Run();
  EXPECT_FALSE(run.end.has_value());
  EXPECT_EQ(rig.port.opens, 2);
  EXPECT_EQ(rig.program.link.receiver_id(), "VER 1066\r");
  EXPECT_FLOAT_EQ(rig.program.live.frequency, 1.395f);
  EXPECT_FLOAT_EQ(rig.program.live.volume, 49.0f);
}

TEST_F(WithReceiver, GarbageOnTheLineKeepsThePanelRunning) {
  TestRig& r = rig;
  r.terminal.Do([&r] { r.port.device().options().garbage = true; }, 3000);
  r.terminal.Key(keys::kTab, 5000);
  r.terminal.Key(keys::kTab, 5000);
  ProgramRun run = Run();
  EXPECT_FALSE(run.end.has_value());
  EXPECT_EQ(rig.program.vfos.active, 'A');
  EXPECT_EQ(rig.Trimmed(17), kRow17A);
}

TEST_F(WithReceiver, QuitEndsWithStatusZeroAndAClearedScreen) {
  rig.terminal.Key("q");
  ProgramRun run = Run();
  ASSERT_TRUE(run.end.has_value());
  EXPECT_EQ(run.end->status, 0);
  EXPECT_EQ(run.end->error_line, "");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.Trimmed(row), "") << row;
  EXPECT_TRUE(rig.dir.Exists("KORVAHST.DAT"));
}

TEST_F(WithReceiver, CtrlCInAPromptEndsWithoutSaving) {
  rig.terminal.Key("F");
  rig.terminal.Key("1");
  rig.terminal.Key(keys::kCtrlC);
  ProgramRun run = Run();
  ASSERT_TRUE(run.end.has_value());
  EXPECT_NE(run.end->status, 0);
  EXPECT_FALSE(rig.dir.Exists("KORVAHST.DAT"));
  EXPECT_NE(rig.Row(7).find("? 1*Break*"), std::string::npos);
}

TEST(PortFailure, AMissingPortEndsThroughTheGeneralHandler) {
  TestRig r;
  r.terminal.set_end_when_exhausted(true);
  r.port.fail_open = true;
  ProgramRun run;
  try {
    run.end = RunProgram(r.program);
  } catch (const ScriptEnded&) {
  }
  ASSERT_TRUE(run.end.has_value());
  EXPECT_EQ(run.end->status, 1);
  EXPECT_NE(run.end->error_line.find("error 53"), std::string::npos) << run.end->error_line;
}

}  // namespace
}  // namespace korvanta::testing
