// The main panel's lines where a value changes their length: long steps, the
// ROM version, shrinking numbers. Rows are worked out column by column.
#include <gtest/gtest.h>

#include "panel/main_screen.h"
#include "test_rig.h"

namespace korvanta::testing {
namespace {

class PanelLayout : public ::testing::Test {
 protected:
  PanelLayout() { rig.UseDefaults(); }

  void Draw() {
    rig.console.ClearScreen();
    DrawPanel(rig.program);
  }

  TestRig rig;
};

TEST_F(PanelLayout, StepOfEightCharactersStillFitsBeforeTheHint) {
  // " .00001 " is 8 characters: columns 16-23, three blanks to 26.
  rig.program.live.step = 0.00001f;
  Draw();
  EXPECT_EQ(rig.Trimmed(10), " S)tepsize  =   .00001    Right arrow");
  EXPECT_EQ(rig.Trimmed(11), " B)andwidth =  8000       Left arrow");
}

TEST_F(PanelLayout, LongerStepPushesItsHintOntoTheBandwidthRow) {
  // " .0000125 " takes columns 16-25, the blanks end at 28: the move to
  // column 27 ends the line, "Right arrow" lands on row 11 at column 27 and
  // "Left arrow", one character shorter, leaves its last "w".
  rig.program.live.step = 0.0000125f;
  Draw();
  EXPECT_EQ(rig.Trimmed(10), " S)tepsize  =   .0000125");
  EXPECT_EQ(rig.Trimmed(11), " B)andwidth =  8000       Left arroww");
  EXPECT_EQ(rig.Trimmed(12), " V)olume    =  48         Home/End  Esc to MUTE");
}

TEST_F(PanelLayout, TitleCarriesTheRomVersionInItsNumberForm) {
  const struct {
    const char* id;
    const char* title;
  } cases[] = {
      {"", " Ten-Tec RX-320 PC Radio (ROM 0)"},
      {"VER 1066", " Ten-Tec RX-320 PC Radio (ROM 1.06)"},
      {"VER 1200", " Ten-Tec RX-320 PC Radio (ROM 1.2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    rig.program.link.set_receiver_id(c.id);
    Draw();
    EXPECT_EQ(rig.Trimmed(2), c.title);
  }
}

TEST_F(PanelLayout, FrequencyFillsThePicture) {
  const struct {
    float frequency;
    const char* row;
  } cases[] = {
      {14.2f, " F)requency = 14.20000    Up/Down arrows"},
      {1.39f, " F)requency =  1.39000    Up/Down arrows"},
      {0.1f, " F)requency =  0.10000    Up/Down arrows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frequency);
    rig.program.live.frequency = c.frequency;
    Draw();
    EXPECT_EQ(rig.Trimmed(9), c.row);
  }
}

TEST_F(PanelLayout, SingleLineUpdatesLeaveTheHintsAndNoStrayDigits) {
  rig.program.live.volume = 10.0f;
  Draw();
  rig.program.live.volume = 9.0f;
  ShowVolumeLine(rig.program);
  EXPECT_EQ(rig.Trimmed(12), " V)olume    =  9          Home/End  Esc to MUTE");
  EXPECT_EQ(rig.console.screen().Row(), 13);
  EXPECT_EQ(rig.console.screen().Column(), 1);

  rig.program.live.step = 0.0001f;
  ShowStepLine(rig.program);
  EXPECT_EQ(rig.Trimmed(10), " S)tepsize  =   .0001     Right arrow");

  rig.program.live.filter = 0.0f;  // 6000 Hz
  ShowBandwidthLine(rig.program);
  EXPECT_EQ(rig.Trimmed(11), " B)andwidth =  6000       Left arrow");

  rig.program.live.frequency = 7.5f;
  ShowFrequencyLine(rig.program);
  EXPECT_EQ(rig.Trimmed(9), " F)requency =  7.50000    Up/Down arrows");
}

}  // namespace
}  // namespace korvanta::testing
