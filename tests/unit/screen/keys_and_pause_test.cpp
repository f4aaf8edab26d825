// Key reads, the timed pause, the keyboard flush and the time of day.
#include <string>

#include "console_fixture.h"

namespace korvanta::testing {
namespace {

using Keys = ConsoleTest;

// Both keys carry the byte 72, so the length tells them apart: the up key reads as two bytes, NUL
// and then 72, while "H" is the single byte 72. A caller that looks at one byte only would mix
// them up. The clock still stands at 0 after an empty read and two full ones.
TEST_F(Keys, ReadKeyNowGivesKeyTextsAndNeverWaits) {
  EXPECT_EQ(console.ReadKeyNow(), "");
  terminal.KeyAt(keys::kUp, 0);
  terminal.KeyAt("H", 0);
  const std::string up = console.ReadKeyNow();
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0], '\0');
  EXPECT_EQ(up[1], 72);
  EXPECT_EQ(console.ReadKeyNow(), std::string(1, 72));
  EXPECT_EQ(clock.MonotonicMs(), 0);
}

// terminal.shown() is the picture that has reached the terminal, while console.screen() is the
// console's own copy. Reading a key brings the first up to date even when no key is waiting. The
// text starts at column 3, so its five characters leave the cursor at column 8.
TEST_F(Keys, ReadKeyNowShowsTheScreenFirst) {
  console.PlaceCursor(5, 3);
  console.WriteText("shown", Ending::None);
  console.ReadKeyNow();
  EXPECT_EQ(terminal.shown().RowText(5).substr(0, 7), "  shown");
  EXPECT_EQ(terminal.shown().Column(), 8);
}

TEST_F(Keys, ReadKeyWaitingBlocksUntilAKeyComes) {
  terminal.KeyAt("q", 500);
  EXPECT_EQ(console.ReadKeyWaiting(), "q");
  EXPECT_EQ(clock.MonotonicMs(), 500);
}

// Key times are absolute clock times. The first wait runs out at 100, so a key due at 150 falls
// inside the second wait, which would end at 200.
TEST_F(Keys, WaitForKeyLeavesTheKeyWaiting) {
  EXPECT_FALSE(console.WaitForKey(100));
  EXPECT_EQ(clock.MonotonicMs(), 100);
  terminal.KeyAt("k", 150);
  EXPECT_TRUE(console.WaitForKey(100));
  EXPECT_EQ(console.ReadKeyNow(), "k");
}

// The flush is counted in keys, not in bytes of key text, so an arrow key adds one.
TEST_F(Keys, FlushKeyboardDiscardsWaitingKeys) {
  terminal.KeyAt("a", 0);
  terminal.KeyAt(keys::kDown, 0);
  console.FlushKeyboard();
  EXPECT_EQ(terminal.flushed_keys(), 2);
  EXPECT_EQ(console.ReadKeyNow(), "");
}

using TimedPause = ConsoleTest;

TEST_F(TimedPause, LastsEighteenOr36Ticks) {
  // 18 ticks of 1/18.2 s are 989 ms; 36 ticks 1978 ms.
  console.Pause(1);
  // 18 / 18.2 s is 989.01 ms and 36 / 18.2 s is 1978.02 ms; each pause drops its fraction, so the
  // sum is exactly 2967.
  EXPECT_EQ(clock.MonotonicMs(), 989);
  console.Pause(2);
  EXPECT_EQ(clock.MonotonicMs(), 989 + 1978);
}

TEST_F(TimedPause, KeyPressedDuringThePauseEndsItAndStaysReadable) {
  terminal.KeyAt("x", 300);
  console.Pause(1);
  EXPECT_EQ(clock.MonotonicMs(), 300);
  EXPECT_EQ(console.ReadKeyNow(), "x");
}

// A modifier puts no text in the key queue, so the pause has to watch for it apart from waiting
// keys.
TEST_F(TimedPause, ShiftAloneEndsItAndLeavesNoKey) {
  terminal.Modifier(300);
  console.Pause(1);
  EXPECT_EQ(clock.MonotonicMs(), 300);
  EXPECT_EQ(console.ReadKeyNow(), "");
}

// Only input that arrives after the pause has begun may end it. "b" is in the queue 10 ms before
// the start, so the full 989 ms pass and "b" is still there to read.
TEST_F(TimedPause, KeyAlreadyWaitingDoesNotEndIt) {
  terminal.KeyAt("a", 0);
  console.ReadKeyNow();  // nothing else was waiting before "a"
  terminal.KeyAt("b", 0);
  clock.Advance(10);
  console.Pause(1);
  EXPECT_EQ(clock.MonotonicMs(), 10 + 989);
  EXPECT_EQ(console.ReadKeyNow(), "b");
}

// "a" is due at the moment the pause starts and counts as already waiting; "b" at 500 ends it.
// Both stay in the queue in their order.
TEST_F(TimedPause, NewKeyEndsItWhileAnotherIsWaiting) {
  terminal.KeyAt("a", 0);
  terminal.KeyAt("b", 500);
  console.Pause(2);
  EXPECT_EQ(clock.MonotonicMs(), 500);
  EXPECT_EQ(console.ReadKeyNow(), "a");
  EXPECT_EQ(console.ReadKeyNow(), "b");
}

TEST_F(TimedPause, ScreenIsShownBeforeWaiting) {
  console.PlaceCursor(7, 2);
  console.WriteText("That isn't one of the choices.", Ending::LineEnd);
  console.Pause(1);
  EXPECT_EQ(terminal.shown().RowText(7).substr(0, 31), " That isn't one of the choices.");
}

struct TimeCase {
  TimeOfDay time;
  const char* text;
};

// From 50 hundredths on, the time goes up a second, and the carry runs through minutes and hours:
// 9:59:59.50 becomes 10:00:00, and 23:59:59.60 wraps to midnight instead of showing hour 24.
TEST(TimeOfDayText, RoundsOnTheHundredths) {
  const TimeCase cases[] = {
      {{13, 5, 9, 50}, "13:05:10"}, {{13, 5, 9, 49}, "13:05:09"}, {{0, 0, 0, 0}, "00:00:00"},
      {{9, 59, 59, 50}, "10:00:00"}, {{12, 34, 56, 99}, "12:34:57"}, {{23, 59, 59, 49}, "23:59:59"},
      {{23, 59, 59, 60}, "00:00:00"}, {{7, 8, 9, 0}, "07:08:09"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeOfDayText(c.time), c.text) << c.text;
}

TEST_F(Keys, TimeOfDayTextReadsTheClock) {
  clock.SetTimeOfDay(23, 59, 59, 60);
  EXPECT_EQ(console.TimeOfDayText(), "00:00:00");
  clock.SetTimeOfDay(8, 15, 0, 20);
  EXPECT_EQ(console.TimeOfDayText(), "08:15:00");
}

}  // namespace
}  // namespace korvanta::testing
