// The single-key adjustments on the in-process receiver: what they change,
// the commands the receiver gets (bytes worked out by hand) and the one
// panel line they rewrite.
#include <gtest/gtest.h>

#include <string>

#include "panel/adjustments.h"
#include "base/run_time_error.h"
#include "state/receiver_settings.h"
#include "state/tables.h"
#include "test_rig.h"

namespace korvanta::testing {
namespace {

// Each test writes values straight into the live settings, calls one adjustment on the rig's
// program, then compares the settings, the bytes the port collected and the screen rows. Reading
// the sent bytes also empties the port, so a check sees just what went out since the last read.
// The table tests keep one rig for all their cases: a field that a case does not set, and text
// already on a row, carry over to the next case. Muting adds one more shared state, a remembered
// volume per VFO, where 0 means nothing is remembered.
class AdjustmentTest : public ::testing::Test {
 protected:
  AdjustmentTest() { rig.UseDefaults(); }

  LiveSettings& live() { return rig.program.live; }
  std::string Sent() { return Hex(rig.port.TakeWritten()); }

  // AM, filter 0 (6000 Hz), 5 kHz step: at 7.1 MHz the tuning command is
  // 4E 51 67 1A A9 77 70 0D 0D.
  void AmAt(float frequency, float filter) {
    live().frequency = frequency;
    live().filter = filter;
    live().step = 0.005f;
  }

  TestRig rig;
};

TEST_F(AdjustmentTest, UpSendsTheTuningCommandAndRewritesOnlyTheFrequencyLine) {
  // 7.095 + 0.005 gives 7.1. The coarse word 51 67 is 20839, which is 18000 plus the whole part of
  // (7.1 - 0.00125) x 400 = 2839.5.
  AmAt(7.095f, 0);
  StepFrequency(rig.program, +1);
  EXPECT_FLOAT_EQ(live().frequency, 7.1f);
  EXPECT_EQ(Sent(), "4E 51 67 1A A9 77 70 0D 0D");
  EXPECT_EQ(rig.Trimmed(9), " F)requency =  7.10000");
  // Nothing has drawn these rows before, so text on one of them would mean that the step redrew
  // more than its own line.
  for (int row : {1, 7, 10, 11, 12}) EXPECT_EQ(rig.Trimmed(row), "") << row;
  EXPECT_EQ(rig.program.vfos.a.frequency, live().frequency) << "the active VFO follows";
}

TEST_F(AdjustmentTest, DownInUsbGivesTheWorkedTuningCommand) {
  live().frequency = 14.201f;
  live().step = 0.001f;
  // Name, code, sign and offset describe one mode between them, so all four are set together. The
  // coarse word 5C 80 is 23680, or 18000 + 14.2 x 400.
  live().mode_name = "USB";
  live().mode_code = 49;
  live().sideband_sign = 1;
  live().mode_offset = -0.00007f;
  StepFrequency(rig.program, -1);
  EXPECT_EQ(Sent(), "4E 5C 80 08 1C 67 71 0D 0D");
  EXPECT_EQ(rig.Trimmed(9), " F)requency = 14.20000");
}

struct WrapCase {
  float from;
  int direction;
  float to;
  const char* line;
};

TEST_F(AdjustmentTest, FrequencyJumpsToTheOtherEndAndTheEndsStand) {
  // The first two cases start on an end and jump to the other. The next two land exactly on an end
  // and must stay there, so only a result beyond 0.1 or 30 may jump.
  const WrapCase cases[] = {
      {30.0f, +1, 0.1f, " F)requency =  0.10000"},
      {0.1f, -1, 30.0f, " F)requency = 30.00000"},
      {29.9f, +1, 30.0f, " F)requency = 30.00000"},
      {0.2f, -1, 0.1f, " F)requency =  0.10000"},
      {29.95f, +1, 0.1f, " F)requency =  0.10000"},  // no wrap by the overshoot
  };
  for (const WrapCase& c : cases) {
    live().frequency = c.from;
    live().step = 0.1f;
    StepFrequency(rig.program, c.direction);
    EXPECT_FLOAT_EQ(live().frequency, c.to) << c.from << " " << c.direction;
    EXPECT_EQ(rig.Trimmed(9), c.line) << c.from << " " << c.direction;
    // An empty port gives an empty string here, so a step that sent nothing fails the check.
    // Taking the bytes also clears them for the next case.
    EXPECT_EQ(rig.port.TakeWritten().substr(0, 1), "N");
  }
}

TEST_F(AdjustmentTest, ZeroStepIsDivisionByZeroBeforeAnythingIsSent) {
  live().step = 0;
  try {
    StepFrequency(rig.program, +1);
    // FAIL returns from the test at once, so the check that nothing was sent runs only after an
    // error was caught.
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 11);
  }
  EXPECT_EQ(Sent(), "");
}

struct StepCase {
  float from;
  float to;
  const char* line;
};

TEST_F(AdjustmentTest, RightArrowWalksTheStepCycleAndSendsNothing) {
  // The cycle runs down from 0.1 to 0.00001 MHz and then starts again at the top; a step outside
  // it stays as it is.
  const StepCase cases[] = {
      {0.1f, 0.01f, " S)tepsize  =   .01"},
      {0.01f, 0.005f, " S)tepsize  =   .005"},
      {0.005f, 0.001f, " S)tepsize  =   .001"},
      {0.001f, 0.0005f, " S)tepsize  =   .0005"},
      {0.0005f, 0.0001f, " S)tepsize  =   .0001"},
      {0.0001f, 0.00005f, " S)tepsize  =   .00005"},
      {0.00005f, 0.00001f, " S)tepsize  =   .00001"},
      {0.00001f, 0.1f, " S)tepsize  =   .1"},
      {0.0125f, 0.0125f, " S)tepsize  =   .0125"},  // 12.5 kHz: not in the cycle
      {0.002f, 0.002f, " S)tepsize  =   .002"},
      {0.0f, 0.0f, " S)tepsize  =   0"},
  };
  for (const StepCase& c : cases) {
    live().step = c.from;
    NextStep(rig.program);
    // The comparison is exact: the new step has to be the same float as the literal, and a merely
    // close result of some arithmetic would fail.
    EXPECT_EQ(live().step, c.to) << c.from;
    // Going from .00001 to .1 writes a short value over a long one, and the whole line is
    // compared, so no old digits may remain. The volume line behaves differently.
    EXPECT_EQ(rig.Trimmed(10), c.line) << c.from;
  }
  // Nothing takes bytes from the port inside the loop, so this one check covers all the cases.
  EXPECT_EQ(Sent(), "");
}

struct FilterCase {
  float from;
  float to;
  const char* filter_bytes;
  const char* line;
};

TEST_F(AdjustmentTest, LeftArrowWalksTheFilterCycleThenSendsFilterAndTuning) {
  // The filter number goes out as one byte, shown here in hex: 14 is 0E and 33 is 21. The live
  // filter keeps its fraction, so 2.5 stays 2.5 although 02 is sent.
  const FilterCase cases[] = {
      {33, 0, "57 00 0D 0D", " B)andwidth =  6000"},
      {0, 5, "57 05 0D 0D", " B)andwidth =  4500"},
      {5, 10, "57 0A 0D 0D", " B)andwidth =  3000"},
      {10, 14, "57 0E 0D 0D", " B)andwidth =  2400"},
      {14, 18, "57 12 0D 0D", " B)andwidth =  1800"},
      {18, 23, "57 17 0D 0D", " B)andwidth =  1050"},
      {23, 28, "57 1C 0D 0D", " B)andwidth =  525"},
      {28, 32, "57 20 0D 0D", " B)andwidth =  300"},
      {32, 33, "57 21 0D 0D", " B)andwidth =  8000"},
      {1, 1, "57 01 0D 0D", " B)andwidth =  5700"},    // not in the cycle: resent as is
      {2.5f, 2.5f, "57 02 0D 0D", " B)andwidth =  5400"},  // filter 2, halves to even
  };
  for (const FilterCase& c : cases) {
    live().filter = c.from;
    NextFilter(rig.program);
    EXPECT_EQ(live().filter, c.to) << c.from;
    const std::string sent = Hex(rig.port.TakeWritten());
    // Thirteen bytes print as 26 digits and 12 blanks, 38 characters. This must be an ASSERT,
    // because the substr at 12 below would throw on a shorter string.
    ASSERT_EQ(sent.size(), 38u) << c.from << ": " << sent;  // W and N, 13 bytes
    EXPECT_EQ(sent.substr(0, 11), c.filter_bytes) << c.from;
    // The four filter bytes take 11 characters and a blank follows, so the tuning command starts
    // at position 12.
    EXPECT_EQ(sent.substr(12, 2), "4E") << c.from;
    EXPECT_EQ(rig.Trimmed(11), c.line) << c.from;
  }
}

TEST_F(AdjustmentTest, LeftArrowRetunesForTheNewFilterCentre) {
  // The tuning bytes expected are those for filter 0, not 33, so the words have to be worked out
  // after the filter has changed.
  AmAt(7.1f, 33);
  NextFilter(rig.program);
  EXPECT_EQ(Sent(), "57 00 0D 0D 4E 51 67 1A A9 77 70 0D 0D");
}

struct VolumeCase {
  float from;
  int direction;
  float to;
  const char* sent;
  const char* line;
};

TEST_F(AdjustmentTest, HomeAndEndStepTheVolumeClampAndSetTheLineLevel) {
  // The last data byte is 63 minus the volume: 49 gives 14, or 0E, and 0 gives 3F. The V and A
  // commands carry the same byte because the line level follows the volume.
  const VolumeCase cases[] = {
      {48, +1, 49, "56 7F 0E 0D 0D 41 7F 0E 0D 0D", " V)olume    =  49"},
      {49, -1, 48, "56 7F 0F 0D 0D 41 7F 0F 0D 0D", " V)olume    =  48"},
      {62, +1, 63, "56 7F 00 0D 0D 41 7F 00 0D 0D", " V)olume    =  63"},
      {63, +1, 63, "56 7F 00 0D 0D 41 7F 00 0D 0D", " V)olume    =  63"},
      {1, -1, 0, "56 7F 3F 0D 0D 41 7F 3F 0D 0D", " V)olume    =  0"},
      {0, -1, 0, "56 7F 3F 0D 0D 41 7F 3F 0D 0D", " V)olume    =  0"},
      // A fraction is not clamped: -0.5 is sent as 63.5, which rounds to 64.
      {0.5f, -1, -0.5f, "56 7F 40 0D 0D 41 7F 40 0D 0D", " V)olume    = -.5"},
      // A volume the receiver cannot be sent lands on the nearer end of
      // 0-63: 63.6 is sent as -0.6, which rounds to -1; 64.5 (63.5 + 1, not
      // 64) as -1.5; 63.5 as -0.5, which rounds to 0, and stands.
      {62.6f, +1, 63, "56 7F 00 0D 0D 41 7F 00 0D 0D", " V)olume    =  63"},
      {63.5f, +1, 63, "56 7F 00 0D 0D 41 7F 00 0D 0D", " V)olume    =  63"},
      {62.5f, +1, 63.5f, "56 7F 00 0D 0D 41 7F 00 0D 0D", " V)olume    =  63.5"},
      // 254.5 rounds to 254 (halves to even), 255.5 to 256. The line update
      // writes the value and one blank, so a shorter value leaves the tail
      // of a longer one.
      {-190.5f, -1, -191.5f, "56 7F FE 0D 0D 41 7F FE 0D 0D", " V)olume    = -191.5"},
      {-191.5f, -1, 0, "56 7F 3F 0D 0D 41 7F 3F 0D 0D", " V)olume    =  0 1.5"},
      {100, -1, 63, "56 7F 00 0D 0D 41 7F 00 0D 0D", " V)olume    =  63 .5"},  // from a settings file
  };
  // The order of the last cases matters, since their expected lines include leftovers: " 0 "
  // covers the first three characters of "-191.5" and leaves "1.5".
  for (const VolumeCase& c : cases) {
    live().volume = c.from;
    // No case ends at 20, so a line level that was not updated cannot pass by chance.
    live().line_level = 20;
    StepVolume(rig.program, c.direction);
    EXPECT_EQ(live().volume, c.to) << c.from << " " << c.direction;
    EXPECT_EQ(live().line_level, c.to) << c.from << " " << c.direction;
    EXPECT_EQ(Sent(), c.sent) << c.from << " " << c.direction;
    EXPECT_EQ(rig.Trimmed(12), c.line) << c.from << " " << c.direction;
  }
}

TEST_F(AdjustmentTest, RewritingTheVolumeLineLeavesNoStrayDigit) {
  live().volume = 11;
  StepVolume(rig.program, -1);
  // The untrimmed row is compared so that the blanks count. Going from 10 to 9, the blank written
  // after the value is what wipes the old 0.
  EXPECT_EQ(rig.Row(12).substr(0, 19), " V)olume    =  10  ");
  StepVolume(rig.program, -1);
  EXPECT_EQ(rig.Row(12).substr(0, 19), " V)olume    =  9   ");
}

TEST_F(AdjustmentTest, EscRestoringAVolumeTheReceiverCannotBeSentRestoresTheTop) {
  // A remembered volume other than 0 is what marks the VFO as muted. Here 63 - 100 = -37 cannot be
  // sent, so the restore ends at 63 and sends 00.
  rig.program.muted_volume[0] = 100;  // muted from a settings file's volume
  live().volume = 0;
  ToggleMute(rig.program);
  EXPECT_EQ(live().volume, 63);
  EXPECT_EQ(rig.program.muted_volume[0], 0);
  EXPECT_EQ(Sent(), "56 7F 00 0D 0D 41 7F 00 0D 0D");
}

TEST_F(AdjustmentTest, EscMutesRestoresAndWakesASilentReceiver) {
  live().volume = 30;
  ToggleMute(rig.program);
  EXPECT_EQ(live().volume, 0);
  EXPECT_EQ(rig.program.muted_volume[0], 30);
  EXPECT_EQ(Sent(), "56 7F 3F 0D 0D 41 7F 3F 0D 0D");
  EXPECT_EQ(rig.Trimmed(12), " V)olume    =  0");

  ToggleMute(rig.program);
  EXPECT_EQ(live().volume, 30);
  EXPECT_EQ(live().line_level, 30);
  EXPECT_EQ(rig.program.muted_volume[0], 0);
  EXPECT_EQ(Sent(), "56 7F 21 0D 0D 41 7F 21 0D 0D");
  EXPECT_EQ(rig.Trimmed(12), " V)olume    =  30");

  // With volume 0 and nothing remembered there is nothing to mute or restore, so the key sets 40:
  // 63 - 40 = 23, or 17 hex.
  live().volume = 0;
  ToggleMute(rig.program);
  EXPECT_EQ(live().volume, 40);
  EXPECT_EQ(rig.program.muted_volume[0], 0);
  EXPECT_EQ(Sent(), "56 7F 17 0D 0D 41 7F 17 0D 0D");
}

TEST_F(AdjustmentTest, EscWhileMutedRestoresEvenAfterTheVolumeWasChanged) {
  live().volume = 30;
  ToggleMute(rig.program);
  // The remembered 30 decides what the next toggle does, not the live volume. Testing for volume 0
  // instead would take the 1 for an unmuted receiver and mute it again.
  StepVolume(rig.program, +1);  // volume 1 while muted
  ToggleMute(rig.program);
  EXPECT_EQ(live().volume, 30);
  EXPECT_EQ(rig.program.muted_volume[0], 0);
}

TEST_F(AdjustmentTest, EachVfoKeepsItsOwnMutedVolumeAcrossTab) {
  ReceiverSettings b = live();
  b.tag = "B";
  b.volume = 20;
  rig.program.vfos.b = b;
  live().volume = 30;

  ToggleMute(rig.program);  // A muted, remembers 30
  SwitchToVfoB(live(), rig.program.vfos);
  EXPECT_EQ(live().volume, 20);
  // Drops the bytes of A's mute, so that the check further down sees B's alone.
  rig.port.TakeWritten();
  ToggleMute(rig.program);  // B muted with its own volume
  EXPECT_EQ(live().volume, 0);
  EXPECT_EQ(rig.program.muted_volume[1], 20);
  EXPECT_EQ(rig.program.muted_volume[0], 30);
  EXPECT_EQ(Sent(), "56 7F 3F 0D 0D 41 7F 3F 0D 0D");

  SwitchToVfoA(live(), rig.program.vfos);
  // The mute belongs to the VFO: A comes back still silent, and its 30 waits in slot 0 while B's
  // 20 stays in slot 1.
  EXPECT_EQ(live().volume, 0);
  ToggleMute(rig.program);  // back on A: A's remembered volume
  EXPECT_EQ(live().volume, 30);
  EXPECT_EQ(Sent(), "56 7F 21 0D 0D 41 7F 21 0D 0D");

  SwitchToVfoB(live(), rig.program.vfos);
  ToggleMute(rig.program);
  EXPECT_EQ(live().volume, 20);
  EXPECT_EQ(rig.program.muted_volume[1], 0);
}

}  // namespace
}  // namespace korvanta::testing
