// The Tune command on a fake clock: the choice, the once-a-second sweep, R
// reversing, any other key stopping.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "state/memory_bank.h"
#include "state/receiver_settings.h"
#include "state/tables.h"
#include "test_rig.h"
#include "panel/auto_tune.h"
#include "panel/remote/panel_as_rig.h"
#include "net/client_session.h"

namespace korvanta::testing {
namespace {

// The coarse word of every tuning command sent, checking that nothing else
// was sent. In AM the coarse word is 18000 + whole part of
// (frequency - 0.00125 MHz) x 400.
std::vector<int> CoarseWords(const std::string& bytes) {
  std::vector<int> words;
  for (std::size_t i = 0; i < bytes.size(); i += 9) {
    if (bytes[i] != 'N' || i + 9 > bytes.size() || bytes[i + 7] != '\r' || bytes[i + 8] != '\r') {
      ADD_FAILURE() << "not a tuning command at " << i << ": " << Hex(bytes);
      break;
    }
    words.push_back(static_cast<unsigned char>(bytes[i + 1]) * 256 +
                    static_cast<unsigned char>(bytes[i + 2]));
  }
  return words;
}

class AutoTuneTest : public ::testing::Test {
 protected:
  AutoTuneTest() {
    LiveSettings& live = rig.program.live;
    ApplyDefaultSettings(live);
    live.tag = "A";
    live.frequency = 7.1f;
    live.filter = 0;
    live.step = 0.005f;
    StoreIntoVfoA(live, rig.program.vfos);
    rig.program.link.Open();
    // A sweep that is not stopped ends the test instead of running on.
    rig.terminal.set_end_when_exhausted(true);
  }

  // Runs the command; false when the script ran out while it still ran.
  bool Run() {
    try {
      AutoTune(rig.program);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  std::int64_t Now() const { return rig.clock.MonotonicMs(); }

  TestRig rig;
};

// Steps fall at 0 ms and then after every pause of 18 ticks (about 989 ms).
TEST_F(AutoTuneTest, UpStepsOnceASecondUntilAKey) {
  rig.terminal.Key("U");
  rig.terminal.Key("x", 4500);
  ASSERT_TRUE(Run());
  EXPECT_EQ(CoarseWords(rig.port.TakeWritten()),
            (std::vector<int>{20841, 20843, 20845, 20847, 20849}));
  EXPECT_NEAR(rig.program.live.frequency, 7.125, 1e-6);
  EXPECT_EQ(rig.Trimmed(9), " F)requency =  7.12500");
  EXPECT_EQ(rig.Trimmed(7), " Press R to Reverse, Any Other Key To Stop Tuning.");
  EXPECT_EQ(Now(), 4500) << "the key ends the pause at once";
  EXPECT_EQ(rig.terminal.keys_left(), 0u) << "the stop key is used up";
  EXPECT_EQ(rig.program.vfos.a.frequency, rig.program.live.frequency);
}

// Shift alone ends the pause it falls in; the next step follows at once and
// the sweep goes on.
TEST_F(AutoTuneTest, ShiftAloneEndsThePauseWithoutStoppingTheSweep) {
  rig.terminal.Key("U");
  rig.terminal.Modifier(300);
  rig.terminal.Key("x", 1500);
  ASSERT_TRUE(Run());
  // Steps at 0 ms, at 300 ms (the Shift), and one pause later at 1289 ms.
  EXPECT_EQ(CoarseWords(rig.port.TakeWritten()), (std::vector<int>{20841, 20843, 20845}));
  EXPECT_EQ(Now(), 1800);
}

TEST_F(AutoTuneTest, LowerCaseDownStepsDown) {
  rig.terminal.Key("d");
  rig.terminal.Key("x", 2500);
  ASSERT_TRUE(Run());
  EXPECT_EQ(CoarseWords(rig.port.TakeWritten()), (std::vector<int>{20837, 20835, 20833}));
  EXPECT_EQ(rig.Trimmed(9), " F)requency =  7.08500");
}

TEST_F(AutoTuneTest, ChoiceWaitBlocksWithTheCursorAfterThePrompt) {
  rig.terminal.Key("u", 7000);
  rig.terminal.Key("x", 500);
  ASSERT_TRUE(Run());
  EXPECT_EQ(CoarseWords(rig.port.TakeWritten()), (std::vector<int>{20841}));
}

TEST(AutoTuneChoice, AnyOtherKeyEndsTheCommandAndSendsNothing) {
  const std::string choices[] = {keys::kEsc, keys::kEnter, "5",         keys::kUp, keys::kIns,
                                 "R",        "x",          keys::kF1,   " ",       keys::kRight};
  for (const std::string& key : choices) {
    TestRig rig;
    ApplyDefaultSettings(rig.program.live);
    rig.program.link.Open();
    rig.terminal.set_end_when_exhausted(true);
    rig.terminal.Key(key);
    const int code = static_cast<unsigned char>(key.back());
    try {
      AutoTune(rig.program);
    } catch (const ScriptEnded&) {
      ADD_FAILURE() << code << ": the command went on";
      continue;
    }
    EXPECT_EQ(rig.port.written(), "") << code;
    EXPECT_FLOAT_EQ(rig.program.live.frequency, 1.39f) << code;
    EXPECT_EQ(rig.Trimmed(7), " Tune  U)p  D)own or M)emory:") << code;
    EXPECT_EQ(rig.console.screen().Row(), 7) << code;
    EXPECT_EQ(rig.console.screen().Column(), 35) << code;
  }
}

TEST_F(AutoTuneTest, CapitalAndSmallRReverseWithAStepInTheSamePass) {
  for (const char* reverse : {"R", "r"}) {
    TestRig& r = rig;  // the same rig twice: each run starts where the last ended
    r.program.live.frequency = 7.1f;
    r.port.TakeWritten();
    const std::int64_t start = Now();
    r.terminal.KeyAt("U", start);
    r.terminal.KeyAt(reverse, start + 2500);  // during the third pause
    r.terminal.KeyAt("x", start + 4000);
    ASSERT_TRUE(Run()) << reverse;
    // Up three times, then down at once on R, then down again a second later.
    EXPECT_EQ(CoarseWords(r.port.TakeWritten()),
              (std::vector<int>{20841, 20843, 20845, 20843, 20841}))
        << reverse;
    EXPECT_NEAR(r.program.live.frequency, 7.105, 1e-6) << reverse;
  }
}

TEST_F(AutoTuneTest, TwoQuickRsAreReadOnePassEach) {
  rig.terminal.Key("U");
  rig.terminal.Key("R", 2500);
  rig.terminal.Key("R", 0);
  rig.terminal.Key("x", 1700);
  ASSERT_TRUE(Run());
  // The second R was waiting when the pause began, so the pause ran its
  // full length; the sweep carries on upward.
  EXPECT_EQ(CoarseWords(rig.port.TakeWritten()),
            (std::vector<int>{20841, 20843, 20845, 20843, 20845}));
}

TEST(AutoTuneSweep, AnyOtherKeyStopsWithoutAStepAndIsUsedUp) {
  const std::string stops[] = {keys::kEsc, keys::kEnter, "5",        keys::kUp,  keys::kDown,
                               keys::kIns, "F",          keys::kLeft, "q",       " "};
  for (const std::string& key : stops) {
    TestRig rig;
    ApplyDefaultSettings(rig.program.live);
    rig.program.live.frequency = 7.1f;
    rig.program.live.filter = 0;
    rig.program.link.Open();
    rig.terminal.set_end_when_exhausted(true);
    rig.terminal.Key("U");
    rig.terminal.Key(key, 1500);
    const int code = static_cast<unsigned char>(key.back());
    try {
      AutoTune(rig.program);
    } catch (const ScriptEnded&) {
      ADD_FAILURE() << code << ": the sweep went on";
      continue;
    }
    EXPECT_EQ(CoarseWords(rig.port.TakeWritten()), (std::vector<int>{20841, 20843})) << code;
    EXPECT_EQ(rig.clock.MonotonicMs(), 1500) << code;
    EXPECT_EQ(rig.terminal.KeysWaiting(), 0u) << code;
  }
}

TEST_F(AutoTuneTest, UpwardSweepPassesThirtyAndGoesOnFromTheBottom) {
  rig.program.live.frequency = 29.8f;
  rig.program.live.step = 0.1f;
  rig.terminal.Key("U");
  rig.terminal.Key("x", 3500);
  ASSERT_TRUE(Run());
  // 29.9, 30 (stands), 0.1, 0.2
  EXPECT_EQ(CoarseWords(rig.port.TakeWritten()), (std::vector<int>{29959, 29999, 18039, 18079}));
  EXPECT_EQ(rig.Trimmed(9), " F)requency =  0.20000");
}

TEST_F(AutoTuneTest, DownwardSweepPassesTheBottomAndGoesOnFromThirty) {
  rig.program.live.frequency = 0.3f;
  rig.program.live.step = 0.1f;
  rig.terminal.Key("D");
  rig.terminal.Key("x", 3500);
  ASSERT_TRUE(Run());
  // 0.2, 0.1 (stands), 30, 29.9
  EXPECT_EQ(CoarseWords(rig.port.TakeWritten()), (std::vector<int>{18079, 18039, 29999, 29959}));
  EXPECT_EQ(rig.Trimmed(9), " F)requency = 29.90000");
}

TEST_F(AutoTuneTest, MemoryChoiceWithAnEmptyBankShowsItsMessageAndEnds) {
  rig.terminal.Key("m");
  rig.terminal.Key("x", 3000);  // after the message: not read by the command
  ASSERT_TRUE(Run());
  EXPECT_EQ(rig.Trimmed(7), " No Memories have been saved.");
  EXPECT_EQ(rig.port.written(), "");
  EXPECT_FLOAT_EQ(rig.program.live.frequency, 7.1f);
  EXPECT_EQ(rig.terminal.keys_left(), 1u);
}

TEST_F(AutoTuneTest, MemoryChoiceTunesToTheChosenMemory) {
  ReceiverSettings first = rig.program.live;
  first.tag = "WWV";
  first.frequency = 10.0f;
  ReceiverSettings second = rig.program.live;
  second.tag = "BBC";
  second.frequency = 9.58f;
  second.mode_name = "USB";
  second.mode_code = 49;
  second.mode_offset = -0.00007f;
  StoreEntry(rig.program.memories, 1, first, " ");
  StoreEntry(rig.program.memories, 2, second, " ");
  rig.program.memories.count = 3;
  rig.program.memories.pointer = 1;

  rig.terminal.Key("M");
  rig.terminal.Type("2");
  ASSERT_TRUE(Run());
  EXPECT_EQ(rig.Trimmed(7), " Memory Number to Tune: ? 2");
  EXPECT_EQ(rig.program.memories.pointer, 2);
  EXPECT_FLOAT_EQ(rig.program.live.frequency, 9.58f);
  EXPECT_EQ(rig.program.live.mode_name, "USB");
  EXPECT_EQ(rig.program.live.sideband_sign, 1.0f);
  EXPECT_EQ(rig.program.live.tag, "A");
  EXPECT_EQ(rig.port.written(), "") << "the next full redraw sends it";
}

// Another program's set ends the sweep as a key does, in the pause it came
// in, and waits for the command wait to be carried out.
TEST_F(AutoTuneTest, AProgramsSetEndsTheSweepAndIsHeld) {
  PanelAsRig remote(rig.program);
  net::ClientSession session(remote);
  rig.terminal.Key("U");
  rig.terminal.Do([&] { session.Receive("F 14070000\n"); }, 2500);
  rig.terminal.Key("x", 5000);  // would have stopped it, much later
  ASSERT_TRUE(Run());
  EXPECT_EQ(session.Output(), "RPRT 0\n");
  EXPECT_EQ(CoarseWords(rig.port.TakeWritten()), (std::vector<int>{20841, 20843, 20845}));
  EXPECT_LT(Now(), 3200);
  ASSERT_TRUE(rig.program.remote.held.frequency_hz);
  EXPECT_EQ(rig.program.remote.held.frequency_hz->value, 14'070'000);
  EXPECT_FALSE(rig.program.remote.sweeping);
}

}  // namespace
}  // namespace korvanta::testing
