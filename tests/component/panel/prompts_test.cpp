// The typed entries, the filter table screen and the one-key choices, driven
// by scripted keys; they change the live settings and send nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/adjustments.h"
#include "panel/choices.h"
#include "panel/filter_screen.h"
#include "panel/prompts.h"
#include "base/run_time_error.h"
#include "state/tables.h"
#include "test_rig.h"

namespace korvanta::testing {
namespace {

// Runs each prompt command directly, without the command loop, and then reads back the settings,
// the screen and the port. A command takes its keys from the scripted terminal while it runs, so a
// test has to queue every answer before the call. The two choice tests and the table of typed
// entries build a new rig for each row, while the PromptTest cases get one rig with the default
// settings. Expected singles are compared exactly, so each command has to store the same single as
// the literal in the test.
class PromptTest : public ::testing::Test {
 protected:
  PromptTest() { rig.UseDefaults(); }

  // A reference, so a check made after a command sees what the command stored.
  LiveSettings& live() { return rig.program.live; }

  TestRig rig;
};

using Command = void (*)(Program&);
using Field = float ReceiverSettings::*;

// One row of the entry table. The pointer to member lets a single loop set, read and compare
// whichever setting the command is meant to change.
struct EntryCase {
  const char* what;
  Command command;
  Field field;
  // Put in place of the default before the command runs. "B top bound" starts at 0 because the
  // default filter is already 33, and a store that never happened would pass unnoticed.
  float before;
  // An empty string is Enter alone, which keeps the old value. Two or more answers mean that every
  // one but the last has to be refused.
  std::vector<std::string> answers;  // each typed and ended with Enter
  float after;
};

// Text that is no number counts as 0, and each prompt then treats it as a typed 0: V, L and B
// store it, F ignores it and S asks again. Text after a number is dropped and blanks inside it are
// skipped, so "14.2MHz" gives 14.2 and " 7 . 1" gives 7.1. S divides by 1000: 12.5 becomes 0.0125,
// and -30001 is refused as below -30 MHz while -30000 is taken. A single ends near 3.4e38, which
// is why 1e39 is the answer that does not fit.
const EntryCase kEntryCases[] = {
    // F: out of range and 0 are ignored, never asked again.
    {"F in range", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {"14.2"}, 14.2f},
    {"F top bound", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {"30"}, 30.0f},
    {"F bottom bound", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {"0.1"}, 0.1f},
    {"F above", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {"30.1"}, 1.39f},
    {"F below", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {"0.05"}, 1.39f},
    {"F negative", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {"-5"}, 1.39f},
    {"F zero", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {"0"}, 1.39f},
    {"F empty", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {""}, 1.39f},
    {"F not a number", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {"abc"}, 1.39f},
    {"F with unit", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {"14.2MHz"}, 14.2f},
    {"F with blanks", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {" 7 . 1"}, 7.1f},
    {"F beyond the single range", EnterFrequency, &ReceiverSettings::frequency, 1.39f,
     {"1e39"}, 1.39f},
    {"F far below", EnterFrequency, &ReceiverSettings::frequency, 1.39f, {"-1E39"}, 1.39f},
    // B: outside 0-33 the whole table screen comes again.
    {"B fraction", ChooseFilter, &ReceiverSettings::filter, 33, {"2.5"}, 2.5f},
    {"B top bound", ChooseFilter, &ReceiverSettings::filter, 0, {"33"}, 33},
    {"B bottom bound", ChooseFilter, &ReceiverSettings::filter, 33, {"0"}, 0},
    {"B above, again", ChooseFilter, &ReceiverSettings::filter, 33, {"34", "5"}, 5},
    {"B below, then empty", ChooseFilter, &ReceiverSettings::filter, 33, {"-1", ""}, 33},
    {"B not a number", ChooseFilter, &ReceiverSettings::filter, 33, {"abc"}, 0},
    {"B empty", ChooseFilter, &ReceiverSettings::filter, 12, {""}, 12},
    {"B beyond the single range, again", ChooseFilter, &ReceiverSettings::filter, 33,
     {"1e39", "5"}, 5},
    // V and L: asked again until 0-63 or empty; fractions kept.
    {"V top bound", EnterVolume, &ReceiverSettings::volume, 48, {"63"}, 63},
    {"V above, again", EnterVolume, &ReceiverSettings::volume, 48, {"64", "10"}, 10},
    {"V below, then empty", EnterVolume, &ReceiverSettings::volume, 48, {"-1", ""}, 48},
    {"V bottom bound", EnterVolume, &ReceiverSettings::volume, 48, {"0"}, 0},
    {"V not a number", EnterVolume, &ReceiverSettings::volume, 48, {"abc"}, 0},
    {"V fraction", EnterVolume, &ReceiverSettings::volume, 48, {"10.5"}, 10.5f},
    {"V empty", EnterVolume, &ReceiverSettings::volume, 48, {""}, 48},
    {"V beyond the single range, again", EnterVolume, &ReceiverSettings::volume, 48,
     {"1e39", "-1e39", "10"}, 10},
    {"L top bound", EnterLineLevel, &ReceiverSettings::line_level, 7, {"63"}, 63},
    {"L above, again", EnterLineLevel, &ReceiverSettings::line_level, 7, {"64", "20"}, 20},
    {"L fraction", EnterLineLevel, &ReceiverSettings::line_level, 7, {"12.5"}, 12.5f},
    {"L not a number", EnterLineLevel, &ReceiverSettings::line_level, 7, {"abc"}, 0},
    {"L empty", EnterLineLevel, &ReceiverSettings::line_level, 7, {""}, 7},
    {"L beyond the single range, again", EnterLineLevel, &ReceiverSettings::line_level, 7,
     {"1e39", ""}, 7},
    // S: kHz to MHz; a step the tuning cannot use is asked again.
    {"S 1 kHz", EnterStep, &ReceiverSettings::step, 0.005f, {"1"}, 0.001f},
    {"S 12.5 kHz", EnterStep, &ReceiverSettings::step, 0.005f, {"12.5"}, 0.0125f},
    {"S 100 kHz", EnterStep, &ReceiverSettings::step, 0.005f, {"100"}, 0.1f},
    {"S negative", EnterStep, &ReceiverSettings::step, 0.005f, {"-5"}, -0.005f},
    {"S large", EnterStep, &ReceiverSettings::step, 0.005f, {"30000000"}, 30000.0f},
    {"S empty", EnterStep, &ReceiverSettings::step, 0.005f, {""}, 0.005f},
    {"S zero, again", EnterStep, &ReceiverSettings::step, 0.005f, {"0", "5"}, 0.005f},
    {"S not a number, again", EnterStep, &ReceiverSettings::step, 0.001f, {"abc", ""}, 0.001f},
    {"S nan, again", EnterStep, &ReceiverSettings::step, 0.005f, {"nan", "1"}, 0.001f},
    {"S zero as a single, again", EnterStep, &ReceiverSettings::step, 0.005f,
     {"1e-47", ""}, 0.005f},
    // 1e-39 MHz: more steps below 30 MHz than a single can count.
    {"S too small to count, again", EnterStep, &ReceiverSettings::step, 0.005f,
     {"1e-36", ""}, 0.005f},
    {"S beyond the single range, again", EnterStep, &ReceiverSettings::step, 0.005f,
     {"1e39", "-1e39", "5"}, 0.005f},
    {"S far below zero, again", EnterStep, &ReceiverSettings::step, 0.005f,
     {"-30001", "-30000"}, -30.0f},
    // C: asked again until 0-2000 Hz or empty.
    {"C top bound", EnterBfo, &ReceiverSettings::bfo_offset, 100, {"2000"}, 2000},
    {"C above, again", EnterBfo, &ReceiverSettings::bfo_offset, 100, {"2001", "600"}, 600},
    {"C below, then empty", EnterBfo, &ReceiverSettings::bfo_offset, 100, {"-1", ""}, 100},
    {"C bottom bound", EnterBfo, &ReceiverSettings::bfo_offset, 100, {"0"}, 0},
    {"C empty", EnterBfo, &ReceiverSettings::bfo_offset, 100, {""}, 100},
    {"C beyond the single range, again", EnterBfo, &ReceiverSettings::bfo_offset, 100,
     {"1e39", "600"}, 600},
};

TEST(PromptEntries, TableOfAnswers) {
  for (const EntryCase& c : kEntryCases) {
    // A new rig for each row, so that no keys, screen text or port output carry over from the row
    // before.
    TestRig rig;
    ApplyDefaultSettings(rig.program.live);
    rig.program.live.tag = "A";
    // Opened before the command runs, so the check for an empty port log is made with the link in
    // use.
    rig.program.link.Open();
    rig.program.live.*c.field = c.before;
    // Holds only the ReceiverSettings part of the live settings, so the comparison below covers
    // those fields and nothing beyond them.
    const ReceiverSettings others = rig.program.live;
    for (const std::string& answer : c.answers) rig.terminal.Type(answer);
    try {
      // Runs until the prompt accepts an answer or gives up on it; a refused answer makes the
      // command read on into the next queued one.
      c.command(rig.program);
    } catch (const ScriptEnded&) {
      // The command refused an answer the table expects it to take and wanted another key. The
      // settings are then not those of a finished entry, so the remaining checks are skipped for
      // this row.
      ADD_FAILURE() << c.what << ": asked more often than answered";
      continue;
    }
    EXPECT_EQ(rig.program.live.*c.field, c.after) << c.what;
    // The opposite mistake: if V took 64, the queued "10" and its Enter would still be waiting
    // here.
    EXPECT_EQ(rig.terminal.keys_left(), 0u) << c.what << ": not every answer was asked for";
    ReceiverSettings rest = rig.program.live;
    // Puts the one field that may change back to its earlier value, so comparing the whole struct
    // reports a change in any other field.
    rest.*c.field = others.*c.field;
    EXPECT_EQ(rest, others) << c.what << ": another field changed";
    EXPECT_EQ(rig.port.written(), "") << c.what << ": an entry sends nothing";
  }
}

TEST_F(PromptTest, FrequencyIsAskedOnThePromptLine) {
  rig.console.PlaceCursor(7, 40);
  // Text at column 40 lies beyond the prompt and its answer, which end at column 30. It would
  // still be there if the row were overwritten without being cleared first.
  rig.console.WriteText("old text", Ending::None);
  rig.terminal.Type("14.2");
  EnterFrequency(rig.program);
  EXPECT_EQ(rig.Trimmed(7), " Enter Frequency in MHz ? 14.2");
}

TEST_F(PromptTest, AnOutOfRangeVolumeIsAskedAgainOnTheClearedPromptLine) {
  rig.terminal.Type("64");
  // One character shorter than the refused answer: without clearing, the "4" of "64" would remain
  // and the row would read "94".
  rig.terminal.Type("9");
  EnterVolume(rig.program);
  EXPECT_EQ(rig.Trimmed(7), " Speaker Volume Setting (0-63) (soft->loud) ? 9");
  EXPECT_EQ(rig.Trimmed(8), "");
}

TEST_F(PromptTest, ARefusedStepIsAskedAgainOnTheClearedPromptLine) {
  rig.terminal.Type("0");
  rig.terminal.Type("5");
  EnterStep(rig.program);
  EXPECT_EQ(rig.Trimmed(7), " Tuning Step Size in KHz ? 5");
  // Enter after the refused "0" must not push the second question down a row.
  EXPECT_EQ(rig.Trimmed(8), "");
}

TEST_F(PromptTest, TypedStepsMeetTheRightArrowCycle) {
  rig.terminal.Type("5");
  EnterStep(rig.program);
  // Exact equality matters here: 5 / 1000 has to give the very single that the arrow cycle knows,
  // or NextStep would not move on from it to 0.001.
  EXPECT_EQ(live().step, 0.005f);
  NextStep(rig.program);
  EXPECT_EQ(live().step, 0.001f);

  rig.terminal.Type("12.5");
  EnterStep(rig.program);
  NextStep(rig.program);
  // 12.5 kHz is not a step of the cycle, and NextStep leaves such a step as it is.
  EXPECT_EQ(live().step, 0.0125f);
}

// The entry of filter n at a column: number, a blank, bandwidth, each number
// with its sign position and trailing blank.
struct FilterRow {
  int row;
  // Text that starts at screen column 2, which is index 1 of the row string; the other two start
  // at indexes 21 and 41 in the same way.
  const char* at2;
  const char* at22;
  const char* at42;
};

// Each column holds twelve filters and starts with the last one of the column before, so 11 and 22
// appear twice. Bandwidths fall as the numbers rise, except for filter 33, which is the widest at
// 8000.
const FilterRow kFilterScreen[] = {
    {7, " 0   6000 ", " 11   2850 ", " 22   1200 "},
    {8, " 1   5700 ", " 12   2700 ", " 23   1050 "},
    {9, " 2   5400 ", " 13   2550 ", " 24   900 "},
    {10, " 3   5100 ", " 14   2400 ", " 25   750 "},
    {11, " 4   4800 ", " 15   2250 ", " 26   675 "},
    {12, " 5   4500 ", " 16   2100 ", " 27   600 "},
    {13, " 6   4200 ", " 17   1950 ", " 28   525 "},
    {14, " 7   3900 ", " 18   1800 ", " 29   450 "},
    {15, " 8   3600 ", " 19   1650 ", " 30   375 "},
    {16, " 9   3300 ", " 20   1500 ", " 31   330 "},
    {17, " 10   3000 ", " 21   1350 ", " 32   300 "},
    {18, " 11   2850 ", " 22   1200 ", " 33   8000 "},
};

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

TEST_F(PromptTest, FilterScreenListsEveryFilterInThreeColumns) {
  rig.console.PlaceCursor(1, 1);
  // Left on row 1, where the filter screen writes nothing, so it goes only if the whole screen is
  // cleared.
  rig.console.WriteText("panel left over", Ending::None);
  // Enter alone ends the command after one drawing of the table.
  rig.terminal.Type("");
  ChooseFilter(rig.program);
  for (const FilterRow& r : kFilterScreen) {
    const std::string text = rig.Row(r.row);
    EXPECT_EQ(text.substr(0, 1), " ") << r.row;
    EXPECT_EQ(text.substr(1, std::string(r.at2).size()), r.at2) << r.row;
    EXPECT_EQ(text.substr(21, std::string(r.at22).size()), r.at22) << r.row;
    EXPECT_EQ(text.substr(41, std::string(r.at42).size()), r.at42) << r.row;
    // The gap up to the next entry. " 0   6000 " is 10 characters from index 1, so the gap starts
    // at index 11 and its 10 blanks end at index 20, just before the second entry.
    const std::string between_first =
        text.substr(1 + std::string(r.at2).size(), 20 - std::string(r.at2).size());
    EXPECT_EQ(between_first, Blanks(between_first.size())) << r.row;
    const std::string between_second =
        text.substr(21 + std::string(r.at22).size(), 20 - std::string(r.at22).size());
    EXPECT_EQ(between_second, Blanks(between_second.size())) << r.row;
    // The third entry and its blanks fill indexes 41 to 79, so this also fixes the row's length at
    // 80 characters.
    EXPECT_EQ(text.substr(41 + std::string(r.at42).size()),
              Blanks(39 - std::string(r.at42).size()))
        << r.row;
  }
  // Every row outside the table (7 to 18) and the prompt (20).
  for (int row : {1, 2, 3, 4, 5, 6, 19, 21, 22, 23, 24, 25}) EXPECT_EQ(rig.Trimmed(row), "") << row;
  EXPECT_EQ(rig.Trimmed(20), " Enter Filter Number (0-33) ?");
}

TEST_F(PromptTest, FilterOutOfRangeDrawsTheWholeScreenAgain) {
  rig.terminal.Type("34");
  rig.terminal.Type("7");
  ChooseFilter(rig.program);
  EXPECT_EQ(live().filter, 7);
  // Asked again at row 20 of a fresh screen, not below the first answer.
  EXPECT_EQ(rig.Trimmed(20), " Enter Filter Number (0-33) ? 7");
  EXPECT_EQ(rig.Trimmed(21), "");
  // The first entry stands in its usual place, so the second drawing started from the top again.
  EXPECT_EQ(rig.Row(7).substr(1, 10), " 0   6000 ");
}

// The name and the code are separate fields that have to change together, so each row gives both
// before and after.
struct AgcCase {
  std::string key;
  const char* before_name;
  float before_code;
  const char* after_name;
  float after_code;
};

// Rows that expect a change start from another setting, so a choice that was never stored shows
// up.
TEST(AgcChoice, OfferedLettersInEitherCaseAndNothingElse) {
  const AgcCase cases[] = {
      {"S", "FAST", 51, "SLOW", 49},
      {"s", "FAST", 51, "SLOW", 49},
      {"M", "FAST", 51, "MEDIUM", 50},
      {"m", "SLOW", 49, "MEDIUM", 50},
      {"F", "SLOW", 49, "FAST", 51},
      {"f", "MEDIUM", 50, "FAST", 51},
      {"x", "SLOW", 49, "SLOW", 49},
      {keys::kEsc, "SLOW", 49, "SLOW", 49},
      {keys::kEnter, "SLOW", 49, "SLOW", 49},
      {keys::kDel, "SLOW", 49, "SLOW", 49},  // scan code 83 is "S", yet not the letter
      {keys::kPgUp, "SLOW", 49, "SLOW", 49},
  };
  for (const AgcCase& c : cases) {
    TestRig rig;
    ApplyDefaultSettings(rig.program.live);
    // Replaces the default MEDIUM, 50 with the row's own starting pair.
    rig.program.live.agc_name = c.before_name;
    rig.program.live.agc_code = c.before_code;
    rig.terminal.Key(c.key);
    ChooseAgc(rig.program);
    // The key is reported as a number because it may not be printable. For an extended key the
    // last byte is its scan code, 83 for Del.
    EXPECT_EQ(rig.program.live.agc_name, c.after_name) << static_cast<int>(c.key.back());
    EXPECT_EQ(rig.program.live.agc_code, c.after_code) << static_cast<int>(c.key.back());
    // A key that is not offered is used up as well: the choice ends after one key and does not ask
    // again.
    EXPECT_EQ(rig.terminal.keys_left(), 0u);
  }
}

TEST_F(PromptTest, AgcPromptWaitsWithTheCursorAfterTheText) {
  rig.terminal.Key("f", 5000);  // a long wait blocks instead of spinning
  ChooseAgc(rig.program);
  EXPECT_EQ(rig.Trimmed(7), " AGC  S)low  M)edium  or F)ast:");
  EXPECT_EQ(rig.console.screen().Row(), 7);
  // The visible text is 31 characters long, so column 35 means that three blanks follow it. The
  // key is not echoed, since the row still ends in the colon.
  EXPECT_EQ(rig.console.screen().Column(), 35);
  EXPECT_EQ(live().agc_name, "FAST");
}

// All the values a mode sets. They have to change together, because a leftover pitch or offset
// from the previous mode would mix two modes.
struct ModeCase {
  std::string key;
  const char* name;
  float code;
  float bfo_offset;
  float sign;
  float offset;
};

// The starting pitch of 1234 is a value no mode sets, so even choosing LSB again shows a change,
// to 0, while an ignored key keeps it. The "\0U" key is built with an explicit length of 2,
// because a plain C string would end at the zero byte; it checks that the second byte of an
// extended key is not taken for the letter U.
TEST(ModeChoice, EachModeTakesItsWholeRowAndOtherKeysChangeNothing) {
  // Every case starts in LSB with a CW-like pitch of 1234 Hz.
  const ModeCase cases[] = {
      {"A", "AM", 48, 0, 0, 0},
      {"a", "AM", 48, 0, 0, 0},
      {"U", "USB", 49, 0, 1, -0.00007f},
      {"u", "USB", 49, 0, 1, -0.00007f},
      {"L", "LSB", 50, 0, -1, -0.00008f},
      {"l", "LSB", 50, 0, -1, -0.00008f},
      {"C", "CW", 51, 600, -1, 0},
      {"c", "CW", 51, 600, -1, 0},
      {"x", "LSB", 50, 1234, -1, -0.00008f},
      {keys::kEnter, "LSB", 50, 1234, -1, -0.00008f},
      {keys::kLeft, "LSB", 50, 1234, -1, -0.00008f},  // code 75 is "K"
      {std::string("\0U", 2), "LSB", 50, 1234, -1, -0.00008f},
  };
  for (const ModeCase& c : cases) {
    TestRig rig;
    LiveSettings& live = rig.program.live;
    ApplyDefaultSettings(live);
    live.mode_name = "LSB";
    live.mode_code = 50;
    // Set by hand along with the other LSB values, since the defaults are those of AM.
    live.bfo_offset = 1234;
    live.sideband_sign = -1;
    live.mode_offset = -0.00008f;
    rig.terminal.Key(c.key);
    ChooseMode(rig.program);
    const int code = static_cast<int>(c.key.back());
    EXPECT_EQ(live.mode_name, c.name) << code;
    EXPECT_EQ(live.mode_code, c.code) << code;
    EXPECT_EQ(live.bfo_offset, c.bfo_offset) << code;
    EXPECT_EQ(live.sideband_sign, c.sign) << code;
    EXPECT_EQ(live.mode_offset, c.offset) << code;
  }
}

TEST_F(PromptTest, ModePromptShowsTheCurrentModeAndEndsTheLine) {
  rig.terminal.Key("u", 3000);
  ChooseMode(rig.program);
  // The prompt is written before the key arrives, so it names the default AM although the mode is
  // USB by the end.
  EXPECT_EQ(rig.Trimmed(7), " A)M  U)SB  L)SB  C)W  Currently in AM");
  // Unlike the AGC prompt, this one ends its line, which leaves the cursor at the start of row 8.
  EXPECT_EQ(rig.console.screen().Row(), 8);
  EXPECT_EQ(rig.console.screen().Column(), 1);
  EXPECT_EQ(live().mode_name, "USB");
}

}  // namespace
}  // namespace korvanta::testing
