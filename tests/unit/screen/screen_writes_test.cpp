// The print rules: line ends and scrolling, the pending wrap after column 80,
// the fit rule, zones, MoveToColumn, cursor placement.
#include <string>

#include "base/run_time_error.h"
#include "console_fixture.h"

namespace korvanta::testing {
namespace {

using WriteRules = ConsoleTest;

// Column 81 is a waiting state: the row is full, but the move down has not happened yet. A line
// end in this state takes the place of the wrap. Doing both would leave an empty row after each
// full one.
TEST_F(WriteRules, EightyCharactersThenLineEndMoveDownOneRow) {
  console.PlaceCursor(3, 1);
  console.WriteText(std::string(80, 'x'), Ending::None);
  ExpectCursor(3, 81);  // waiting at the end of the row
  console.WriteText("", Ending::LineEnd);
  ExpectCursor(4, 1);
  EXPECT_EQ(Row(3), std::string(80, 'x'));
  EXPECT_EQ(Row(4), "");
}

// The wrap is carried out when the next character comes: "a" takes column 80, and only "b" moves
// the cursor to row 4.
TEST_F(WriteRules, CharacterAfterColumnEightyGoesToTheNextRow) {
  console.PlaceCursor(3, 80);
  console.WritePicture("ab", 0.0, Ending::None);  // pictures skip the fit rule
  EXPECT_EQ(console.screen().At(3, 80), 'a');
  EXPECT_EQ(Row(4), "b");
  ExpectCursor(4, 2);
}

// An item is measured before any of it is written. From column 70 only 11 columns remain, so the
// 20 characters start at column 1 of row 6 and row 5 stays blank.
TEST_F(WriteRules, FitRuleMovesAnItemThatDoesNotFit) {
  const std::string twenty = "abcdefghijklmnopqrst";
  console.PlaceCursor(5, 70);
  console.WriteText(twenty, Ending::None);
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(Row(6), twenty);
  ExpectCursor(6, 21);

  console.PlaceCursor(8, 1);
  console.WriteText(twenty, Ending::None);
  EXPECT_EQ(Row(8), twenty);

  // Eleven characters in the last eleven columns fit exactly.
  console.PlaceCursor(10, 70);
  console.WriteText("12345678901", Ending::None);
  EXPECT_EQ(Row(10), std::string(69, ' ') + "12345678901");
  ExpectCursor(10, 81);
}

// 100 characters fit no row, yet from column 5 the item still moves down before it starts. From
// column 1 there is nothing to gain by moving, so it begins where it is and wraps after 80.
TEST_F(WriteRules, ItemLongerThanARowRunsOnFromColumnOne) {
  const std::string hundred(100, 'y');
  console.PlaceCursor(2, 1);
  console.WriteText(hundred, Ending::None);
  EXPECT_EQ(Row(2), std::string(80, 'y'));
  EXPECT_EQ(Row(3), std::string(20, 'y'));

  console.PlaceCursor(5, 5);
  console.WriteText(hundred, Ending::None);
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(Row(6), std::string(80, 'y'));
  EXPECT_EQ(Row(7), std::string(20, 'y'));
}

// The trailing blank counts. From column 75 the seven characters would need column 81, so the
// number moves down. From column 74 they end exactly at column 80 and the cursor waits at 81.
// Row() gives the row without its trailing blanks, so the cursor position is what shows that the
// last blank was written.
TEST_F(WriteRules, FitRuleCountsTheNumberWithItsBlanks) {
  // " 12345 " is 7 characters.
  console.PlaceCursor(2, 75);
  console.WriteNumber(12345.0f, Ending::None);
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), " 12345");
  ExpectCursor(3, 8);

  console.PlaceCursor(5, 74);
  console.WriteNumber(12345.0f, Ending::None);
  EXPECT_EQ(Row(5), std::string(73, ' ') + " 12345");
  ExpectCursor(5, 81);

  // Waiting at the end of a row: the next item starts the next row.
  console.WriteNumber(-1.0f, Ending::None);
  EXPECT_EQ(Row(6), "-1");
  ExpectCursor(6, 4);
}

// A number of zero or more has a blank where the minus would stand, and a fraction has no zero
// before its point. The pieces are " .005 ", " 48 ", "-1 " and "|".
TEST_F(WriteRules, NumbersCarryTheirSignPositionAndTrailingBlank) {
  console.PlaceCursor(1, 1);
  console.WriteNumber(0.005f, Ending::None);
  console.WriteNumber(48.0f, Ending::None);
  console.WriteNumber(-1.0f, Ending::None);
  console.WriteText("|", Ending::None);
  EXPECT_EQ(Row(1), " .005  48 -1 |");
}

struct ZoneCase {
  int from_column;
  int to_row;
  int to_column;
};

// Zones start at columns 1, 15, 29, 43 and 57, 14 columns apart. The ending goes to the next start
// strictly to the right, so column 15 leads to 29 and does not stay. From column 57 on no further
// zone is left, and a plain line end follows that writes no blanks in the rest of the row.
TEST_F(WriteRules, NextZoneEnding) {
  const ZoneCase cases[] = {
      {1, 4, 15}, {2, 4, 15}, {14, 4, 15}, {15, 4, 29}, {29, 4, 43},
      {43, 4, 57}, {56, 4, 57}, {57, 5, 1}, {70, 5, 1}, {80, 5, 1},
  };
  for (const auto& c : cases) {
    console.ClearScreen();
    Fill(4, '#');
    console.PlaceCursor(4, c.from_column);
    console.WriteText("", Ending::NextZone);
    EXPECT_EQ(console.screen().Row(), c.to_row) << "from column " << c.from_column;
    EXPECT_EQ(console.screen().Column(), c.to_column) << "from column " << c.from_column;
    if (c.to_row == 4) {
      // Blanks from the cursor up to the zone start; the rest untouched.
      EXPECT_EQ(Row(4), std::string(c.from_column - 1, '#') +
                            std::string(c.to_column - c.from_column, ' ') +
                            std::string(81 - c.to_column, '#'));
    } else {
      EXPECT_EQ(Row(4), std::string(80, '#')) << "from column " << c.from_column;
    }
  }
}

// " 5 " leaves the cursor at column 5 and " 48 " at column 6. Both are inside the first zone, so
// the text behind them lines up at column 15 whatever the number of digits.
TEST_F(WriteRules, OneOrTwoDigitNumberFromColumnTwoIsFollowedAtColumnFifteen) {
  console.PlaceCursor(7, 2);
  console.WriteNumber(5.0f, Ending::NextZone);
  console.WriteText("next", Ending::None);
  console.PlaceCursor(8, 2);
  console.WriteNumber(48.0f, Ending::NextZone);
  console.WriteText("next", Ending::None);
  EXPECT_EQ(Row(7), "  5           next");
  EXPECT_EQ(Row(8), "  48          next");
}

// The full row leaves the cursor waiting at column 81. The zone ending must count from there and
// give one line end, not a wrap followed by another move.
TEST_F(WriteRules, ZoneEndingAfterAFullRowWritesOneLineEnd) {
  console.PlaceCursor(2, 1);
  console.WriteText(std::string(80, 'z'), Ending::NextZone);
  ExpectCursor(3, 1);
}

// A target at the cursor writes nothing, a target to its left is reached on the next row, and a
// target to its right is reached by writing blanks. From column 10 to 14 these overwrite the four
// "#" in columns 10 to 13.
TEST_F(WriteRules, MoveToColumn) {
  Fill(3, '#');
  console.PlaceCursor(3, 27);
  console.MoveToColumn(27);
  ExpectCursor(3, 27);
  EXPECT_EQ(Row(3), std::string(80, '#'));  // nothing written

  console.PlaceCursor(3, 30);
  console.MoveToColumn(27);
  ExpectCursor(4, 27);
  EXPECT_EQ(Row(3), std::string(80, '#'));

  Fill(6, '#');
  console.PlaceCursor(6, 10);
  console.MoveToColumn(14);
  ExpectCursor(6, 14);
  EXPECT_EQ(Row(6), std::string(9, '#') + "    " + std::string(67, '#'));
}

struct TargetCase {
  int argument;
  int column;
};

// Arguments above 80 start over at column 1: 107 gives 27, and 160 gives 80, not 0. Anything below
// 1 counts as 1. The row stays at 2 in each case, so a large argument does not skip rows.
TEST_F(WriteRules, MoveToColumnTargets) {
  const TargetCase cases[] = {{1, 1}, {80, 80}, {81, 1}, {107, 27}, {160, 80}, {0, 1}, {-5, 1}};
  for (const auto& c : cases) {
    console.PlaceCursor(2, 1);
    console.MoveToColumn(c.argument);
    EXPECT_EQ(console.screen().Column(), c.column) << "argument " << c.argument;
    EXPECT_EQ(console.screen().Row(), 2) << "argument " << c.argument;
  }
  // Waiting at the end of a row, the target lies to the left.
  console.PlaceCursor(2, 1);
  console.WriteText(std::string(80, 'm'), Ending::None);
  console.MoveToColumn(80);
  ExpectCursor(3, 80);
}

// A line end on row 24 or 25 scrolls rows 1-24 up; row 25 stays, and the
// cursor ends on row 24.
TEST_F(WriteRules, LineEndOnRow24Or25ScrollsRowsOneTo24) {
  // Both start rows must give the same result. The filling loop uses Ending::None because a line
  // end on row 24 would scroll the text before the step under test.
  for (int from_row : {24, 25}) {
    SCOPED_TRACE(from_row);
    console.ClearScreen();
    for (int row = 1; row <= 25; ++row) {
      console.PlaceCursor(row, 1);
      console.WriteText("row " + std::to_string(row), Ending::None);
    }
    console.PlaceCursor(from_row, 7);
    console.WriteText("", Ending::LineEnd);
    ExpectCursor(24, 1);
    EXPECT_EQ(Row(1), "row 2");
    EXPECT_EQ(Row(23), "row 24");
    EXPECT_EQ(Row(24), "");
    EXPECT_EQ(Row(25), "row 25");
  }
}

// The scroll belongs to the wrap, not only to a written line end. "ab" fills columns 79 and 80 of
// row 24, "c" forces the scroll, "ab" ends on row 23 and "top" is pushed off the screen.
TEST_F(WriteRules, WrapFromRow24Scrolls) {
  console.PlaceCursor(1, 1);
  console.WriteText("top", Ending::None);
  console.PlaceCursor(24, 79);
  console.WritePicture("abc", 0.0, Ending::None);
  EXPECT_EQ(Row(23), std::string(78, ' ') + "ab");
  EXPECT_EQ(Row(24), "c");
  EXPECT_EQ(Row(1), "");
  ExpectCursor(24, 2);
}

// Row 25 is filled too, because clearing includes it although scrolling leaves it alone.
TEST_F(WriteRules, ClearScreenBlanksAllAndHomesTheCursor) {
  Fill(1, 'a');
  Fill(25, 'b');
  console.PlaceCursor(12, 40);
  console.ClearScreen();
  ExpectCursor(1, 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "") << "row " << row;
}

// "##.#####" is eight characters wide, so 1.39 is printed as " 1.39000" with a blank in place of
// the first digit. 100 needs three places before the point where the field has two; it is printed
// in full with a "%" in front instead of being cut.
TEST_F(WriteRules, PicturesWriteLiteralTextAndTheirEnding) {
  console.PlaceCursor(9, 2);
  console.WritePicture("F)requency = ##.#####", 1.39f, Ending::None);
  console.WriteText("|", Ending::None);
  console.PlaceCursor(10, 2);
  console.WritePicture("##.#####  ", 100.0f, Ending::LineEnd);
  EXPECT_EQ(Row(9), " F)requency =  1.39000|");
  EXPECT_EQ(Row(10), " %100.00000");
  ExpectCursor(11, 1);
}

// Gives the number of the run-time error, or 0 when the cursor was placed. Exceptions of other
// types pass through and fail the test.
int PlaceError(Console& console, double row, double column) {
  try {
    console.PlaceCursor(row, column);
  } catch (const RunTimeError& e) {
    return e.number();
  }
  return 0;
}

struct PlaceCase {
  double row;
  double column;
  int error;
};

TEST_F(WriteRules, PlaceCursorChecksRowAndColumn) {
  const PlaceCase cases[] = {
      {1, 1, 0},    {25, 80, 0},  {0, 1, 5},     {26, 1, 5},      {1, 0, 5},
      {1, 81, 5},   {-1, 1, 5},   {0.5, 1, 5},   {24.5, 1, 0},    {25.5, 1, 5},
      {1, 80.4, 0}, {40000, 1, 6}, {1, -40000, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceError(console, c.row, c.column), c.error) << c.row << ", " << c.column;
  }
  console.PlaceCursor(1.5, 2.5);  // halves to even: row 2, column 2
  ExpectCursor(2, 2);
}

}  // namespace
}  // namespace korvanta::testing
