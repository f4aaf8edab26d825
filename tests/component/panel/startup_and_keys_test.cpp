// The program without a receiver: start-up, the panel, the VFO keys, key
// recognition and the unassigned-key message.
#include "program_fixture.h"
#include "panel/settings_file_commands.h"

namespace korvanta::testing {
namespace {

class NoReceiver : public ProgramTest {
 protected:
  NoReceiver() : ProgramTest(Silent()) {}
};

TEST_F(NoReceiver, FirstPassDrawsTheWholePanel) {
  Run();
  EXPECT_EQ(rig.Trimmed(1), "");
  EXPECT_EQ(rig.Trimmed(2), " Ten-Tec RX-320 PC Radio (ROM 0)");
  EXPECT_EQ(rig.Trimmed(3), " KORVANTA (Ver. 1.11)");
  EXPECT_EQ(rig.Trimmed(5), "");
  EXPECT_EQ(rig.Trimmed(7), "");
  EXPECT_EQ(rig.Trimmed(9), kRow9Default);
  EXPECT_EQ(rig.Trimmed(10), kRow10Default);
  EXPECT_EQ(rig.Trimmed(11), kRow11Default);
  EXPECT_EQ(rig.Trimmed(12), kRow12Default);
  EXPECT_EQ(rig.Trimmed(14), "");
  EXPECT_EQ(rig.Trimmed(15), kRow15);
  EXPECT_EQ(rig.Trimmed(17), kRow17A);
  EXPECT_EQ(rig.Trimmed(18), kRow18A);
  for (int row : {4, 6, 8, 13, 16, 19, 20, 21, 22, 23, 24, 25}) EXPECT_EQ(rig.Trimmed(row), "") << row;
  // Without a receiver only the identification query went out.
  EXPECT_EQ(Hex(rig.port.written()), "3F 0D");
  EXPECT_EQ(rig.console.screen().Row(), 7);
  EXPECT_EQ(rig.console.screen().Column(), 2);
}

TEST_F(NoReceiver, StartsWithDefaultsAndTheMessageWhenThereIsNoSettingsFile) {
  Run();
  EXPECT_EQ(rig.program.vfos.active, 'A');
  EXPECT_EQ(rig.program.live.tag, "A");
  EXPECT_EQ(rig.program.vfos.b.tag, "B");
  EXPECT_FLOAT_EQ(rig.program.vfos.b.frequency, 1.39f);
  EXPECT_FALSE(rig.program.link.ReceiverKnown());
}

TEST_F(NoReceiver, TabSwitchesAndTabTwiceRestoresTheLiveSettings) {
  rig.terminal.Key("F");
  rig.terminal.Type("7.1");
  rig.terminal.Key(keys::kTab, kGap);
  Run();
  EXPECT_EQ(rig.program.vfos.active, 'B');
  EXPECT_EQ(rig.program.live.tag, "B");
  EXPECT_FLOAT_EQ(rig.program.live.frequency, 1.39f);
  EXPECT_EQ(rig.Trimmed(17), kRow17B);
  EXPECT_EQ(rig.Trimmed(18), kRow18B);
  EXPECT_FLOAT_EQ(rig.program.vfos.a.frequency, 7.1f);
}

TEST_F(NoReceiver, TabTwiceBringsBackTheFirstVfoExactly) {
  rig.terminal.Key("V");
  rig.terminal.Type("12.5");
  rig.terminal.Key(keys::kTab, kGap);
  rig.terminal.Key(keys::kTab, kGap);
  Run();
  EXPECT_EQ(rig.program.vfos.active, 'A');
  EXPECT_FLOAT_EQ(rig.program.live.volume, 12.5f);
  EXPECT_EQ(rig.program.live.tag, "A");
  EXPECT_EQ(static_cast<ReceiverSettings>(rig.program.live), rig.program.vfos.a);
}

TEST_F(NoReceiver, EqualsCopiesTheActiveVfoOntoTheOther) {
  rig.terminal.Key("F");
  rig.terminal.Type("9.58");
  rig.terminal.Key("=", kGap);  // A active: A onto B
  Run();
  EXPECT_EQ(rig.program.vfos.active, 'A');
  EXPECT_FLOAT_EQ(rig.program.vfos.b.frequency, 9.58f);
  EXPECT_FLOAT_EQ(rig.program.live.frequency, 9.58f);
}

TEST_F(NoReceiver, EqualsWithBActiveCopiesBOntoAAndKeepsB) {
  rig.terminal.Key(keys::kTab);
  rig.terminal.Key("F", kGap);
  rig.terminal.Type("5");
  rig.terminal.Key("=", kGap);
  Run();
  EXPECT_EQ(rig.program.vfos.active, 'B');
  EXPECT_FLOAT_EQ(rig.program.vfos.a.frequency, 5.0f);
  EXPECT_EQ(rig.program.live.tag, "B");
  EXPECT_EQ(rig.Trimmed(18), kRow18B);
}

// Keys that no command takes: the identification is retried (no receiver),
// then the message stands for a second.
TEST_F(NoReceiver, UnassignedKeysRetryTheReceiverAndShowTheMessage) {
  const std::string unassigned[] = {keys::kEnter, keys::kF1, "h", "p", "1", ";"};
  for (const std::string& key : unassigned) rig.terminal.Key(key, 5000);
  Run();
  // The query at start-up, then once more for each key.
  std::string expected = "3F 0D";
  for (std::size_t i = 0; i < std::size(unassigned); ++i) expected += " 3F 0D";
  EXPECT_EQ(Hex(rig.port.written()), expected);
}

TEST_F(NoReceiver, UnassignedKeyMessageStandsOneSecondAndKeysTypedMeanwhileAreDiscarded) {
  rig.terminal.Key("h");
  // Typed during the one-second pause: ends the pause, then is flushed.
  rig.terminal.Key("F", 3000);
  rig.terminal.Key(keys::kTab);
  // After the flush: the next key is read normally.
  rig.terminal.Key("=", 2000);
  Run();
  EXPECT_EQ(rig.program.vfos.active, 'A');  // Tab was discarded
  EXPECT_GE(rig.terminal.flushed_keys(), 1);
}

TEST(UnassignedKey, MessageOnThePromptRowForOneSecond) {
  TestRig r(Silent());
  ReadSettingsFile(r.program);
  r.port.Open("sim-port");
  r.program.fallback_armed = true;
  r.program.link.set_receiver_id("VER 1066\r");  // known: no retry
  r.port.device().options().silent = false;
  r.terminal.Key("h");
  const auto before = r.clock.MonotonicMs();
  // The receiver is known, so the key wait polls; the pass ends after the
  // message's pause.
  const LoopStep step = CommandLoopPass(r.program);
  EXPECT_EQ(r.Trimmed(7), "  That isn't one of the choices.");
  // 18 ticks of 1/18.2 s, plus the polls before the key was read.
  EXPECT_GE(r.clock.MonotonicMs() - before, 989);
  EXPECT_EQ(step, LoopStep::kFullRedraw);
}

// "H" is Up (code 72); lower-case "h" is nobody's.
TEST_F(NoReceiver, CapitalHTunesUpLikeTheUpArrow) {
  rig.terminal.Key("H");
  Run();
  EXPECT_FLOAT_EQ(rig.program.live.frequency, 1.395f);
  EXPECT_EQ(rig.Trimmed(9), " F)requency =  1.39500    Up/Down arrows");
}

TEST_F(NoReceiver, ArrowKeysSendAtOnceWithoutAReceiver) {
  rig.port.TakeWritten();
  rig.terminal.Key(keys::kHome);
  Run();
  // Volume 48 -> 49: V 7F 0E, then line level 49: A 7F 0E.
  EXPECT_EQ(Hex(rig.port.written()), "3F 0D 56 7F 0E 0D 0D 41 7F 0E 0D 0D");
}

// After an adjustment the flag skips the next full redraw once; after any
// other command the next pass clears the screen and draws the panel again.
TEST(RedrawFlag, AfterEachKindOfKey) {
  struct Case {
    std::string key;
    bool full_redraw;
  };
  const Case cases[] = {
      {keys::kUp, false},   {keys::kDown, false}, {keys::kRight, false}, {keys::kLeft, false},
      {keys::kPgUp, false}, {keys::kPgDn, false}, {keys::kHome, false},  {keys::kEnd, false},
      {keys::kEsc, false},  {"H", false},         {keys::kTab, true},    {"=", true},
      {"h", true},          {keys::kEnter, true}, {keys::kIns, true},    {keys::kDel, true},
      {"G", true},          {"a", true},          {"M", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.key));
    TestRig r(Silent());
    ReadSettingsFile(r.program);
    r.port.Open("sim-port");
    r.terminal.Key(c.key);
    r.terminal.Key(keys::kEnter);  // answers a prompt the key may open
    r.terminal.Key(keys::kEnter);
    const LoopStep step = CommandLoopPass(r.program);
    EXPECT_EQ(step, c.full_redraw ? LoopStep::kFullRedraw : LoopStep::kKeepScreen);
    // A mark on a row the panel never writes: the next pass clears it only
    // when it redraws in full.
    r.console.PlaceCursor(25, 1);
    r.console.WriteText("mark", Ending::None);
    r.terminal.Flush();
    r.terminal.set_end_when_exhausted(true);
    EXPECT_THROW(CommandLoopPass(r.program, step), ScriptEnded);
    EXPECT_EQ(r.Trimmed(25), c.full_redraw ? "" : "mark");
  }
}

}  // namespace
}  // namespace korvanta::testing
