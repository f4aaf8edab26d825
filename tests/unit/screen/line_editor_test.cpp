// Prompted line input: the typed line on the screen, the editing keys, the
// answer taken from the line, "Redo from start", the length limit, *Break*.
#include <string>
#include <vector>

#include "base/run_time_error.h"
#include "console_fixture.h"

namespace korvanta::testing {
namespace {

class LineInput : public ConsoleTest {
 protected:
  // The prompt "X" at row 7, column 2: the typed line starts at column 5.
  std::string Ask() {
    console.PlaceCursor(7, 2);
    return console.PromptedAnswer("X");
  }
  // Sends keys one by one with no Enter at the end. terminal.Type, in contrast, ends its text with
  // Enter unless its second argument is false, so tests that go on editing pass false and send
  // kEnter themselves.
  void Keys(const std::vector<std::string>& keys) {
    for (const auto& key : keys) terminal.Key(key);
  }
};

TEST_F(LineInput, TypedAnswerIsFollowedByALineEnd) {
  terminal.Type("14.2");
  EXPECT_EQ(Ask(), "14.2");
  EXPECT_EQ(Row(7), " X? 14.2");
  ExpectCursor(8, 1);
  EXPECT_EQ(console.screen().Shape(), CursorShape::Hidden);
}

// "Volume" fills columns 75 to 80 exactly, and the "? " goes on in row 4. Under the fit rule the
// item would have moved down whole and left row 3 blank.
TEST_F(LineInput, PromptIsWrittenWithoutTheFitRule) {
  terminal.Type("1");
  console.PlaceCursor(3, 75);
  EXPECT_EQ(console.PromptedAnswer("Volume"), "1");
  EXPECT_EQ(Row(3), std::string(74, ' ') + "Volume");
  EXPECT_EQ(Row(4), "? 1");
}

struct AnswerCase {
  std::string typed;
  std::string answer;
};

// Blanks around the answer are dropped, but blanks and commas inside quotes belong to it. A quote
// counts only as the first character after the leading blanks, so ab"c keeps it. With no closing
// quote the answer runs to the end of the line, trailing blanks included.
TEST_F(LineInput, AnswerIsTakenFromTheLine) {
  const AnswerCase cases[] = {
      {"   7.1   ", "7.1"},
      {"", ""},
      {"    ", ""},
      {"\"14,2\"", "14,2"},
      {"  \"  a b  \"  ", "  a b  "},
      {"\"open  ", "open  "},
      {"x y  ", "x y"},
      {"ab\"c", "ab\"c"},
  };
  for (const auto& c : cases) {
    console.ClearScreen();
    terminal.Type(c.typed);
    EXPECT_EQ(Ask(), c.answer) << "typed [" << c.typed << "]";
    // An answer must use up its own Enter and no more, or the next case would start with leftover
    // keys.
    EXPECT_EQ(terminal.keys_left(), 0u);
  }
}

// A line is refused for a comma outside quotes or for text after a closing quote. Enter moves to
// row 8, a further line end leads to row 9 for the message, and the prompt comes back on row 10.
// Line ends write no blanks, so "row eight" survives. The new prompt starts at column 1, not at
// the column of the first one.
TEST_F(LineInput, BadAnswerGivesRedoFromStartAndThePromptAgain) {
  const std::string bad_lines[] = {"14,2", "\"ab\"c", " \"a\" , 1", ","};
  for (const auto& bad : bad_lines) {
    console.ClearScreen();
    console.PlaceCursor(8, 1);
    console.WriteText("row eight", Ending::None);
    terminal.Type(bad);
    terminal.Type("5");
    EXPECT_EQ(Ask(), "5") << "typed [" << bad << "]";
    EXPECT_EQ(Row(7), " X? " + bad);
    EXPECT_EQ(Row(8), "row eight");
    EXPECT_EQ(Row(9), "Redo from start");
    EXPECT_EQ(Row(10), "X? 5");
    ExpectCursor(11, 1);
  }
}

// Insert is switched on for the refused line only. In the new line Home and "X" replace the "a"
// and give "Xb"; had insert mode carried over, the answer would be "Xab".
TEST_F(LineInput, RedoStartsAgainWithAnEmptyLineInOverwriteMode) {
  Keys({keys::kIns});
  terminal.Type("1,2");
  Keys({"a", "b", keys::kHome, "X", keys::kEnter});
  EXPECT_EQ(Ask(), "Xb");
  EXPECT_EQ(Row(10), "X? Xb");
}

struct EditCase {
  std::vector<std::string> keys;  // Enter follows
  std::string answer;
};

// Typing replaces the character under the cursor until Ins switches to inserting, and a second Ins
// switches back. In the first case two Lefts bring the cursor from behind "c" onto "b", so "X"
// gives "aXc". Moves stop at both ends of the line: three Lefts in "ab" end on "a", and one Right
// then puts "Z" on "b". Del at the end and Backspace at the start change nothing, Esc empties the
// line, and keys without an editing meaning are dropped. Bytes above 127 must not be taken for
// negative control codes.
TEST_F(LineInput, EditingKeys) {
  using namespace keys;
  const EditCase cases[] = {
      {{"a", "b", "c", kLeft, kLeft, "X"}, "aXc"},
      {{"a", "b", "c", kLeft, kLeft, kIns, "X", "Y"}, "aXYbc"},
      {{"a", "b", kIns, kIns, kHome, "X"}, "Xb"},
      {{"a", "b", "c", kHome, kDel}, "bc"},
      {{"a", "b", "c", kLeft, kDel}, "ab"},
      {{"a", "b", "c", kEnd, kDel}, "abc"},
      {{"a", "b", "c", kBackspace}, "ab"},
      {{"a", "b", "c", kLeft, kBackspace}, "ac"},
      {{"a", "b", "c", kHome, kBackspace}, "abc"},
      {{"a", "b", "c", kEsc, "9"}, "9"},
      {{"a", "b", kLeft, kLeft, kLeft, kRight, "Z"}, "aZ"},
      {{"a", "b", kRight, kRight, "c"}, "abc"},
      {{"a", "b", kHome, kEnd, "c"}, "abc"},
      {{"a", "b", "c", kHome}, "abc"},  // Enter anywhere takes the whole line
      {{"1", kF1, kUp, kDown, kPgUp, kPgDn, kTab, "\x01", std::string(1, '\0'), "2"}, "12"},
      {{"\x82", "\xe9"}, "\x82\xe9"},  // code page 437 characters above 127
  };
  for (const auto& c : cases) {
    console.ClearScreen();
    Keys(c.keys);
    terminal.Key(kEnter);
    EXPECT_EQ(Ask(), c.answer) << "answer " << c.answer;
  }
}

// Two deletions shorten the line from six characters to four, so two blanks must be written behind
// it. The "#" in column 1 and the 70 from column 11 on show that the redraw touches only the cells
// the line has used.
TEST_F(LineInput, RemovedCharactersAreBlankedOnTheScreen) {
  Fill(7, '#');
  terminal.Type("abcdef", false);
  Keys({keys::kHome, keys::kDel, keys::kDel, keys::kEnter});
  EXPECT_EQ(Ask(), "cdef");
  EXPECT_EQ(Row(7), "#X? cdef  " + std::string(70, '#'));
}

TEST_F(LineInput, CursorShowsWhileTyping) {
  struct Seen {
    CursorShape shape;
    int row;
    int column;
  };
  std::vector<Seen> seen;
  // Runs between key presses, while Ask is still waiting, because the cursor is hidden again once
  // the answer is returned. It looks at the shown picture, so a cursor change that was not sent to
  // the terminal would be caught.
  auto look = [&] {
    const Screen& shown = terminal.shown();
    seen.push_back({shown.Shape(), shown.Row(), shown.Column()});
  };
  terminal.Do(look, 10);
  terminal.Key("a", 10);
  terminal.Do(look, 10);
  terminal.Key(keys::kIns, 10);
  terminal.Do(look, 10);
  terminal.Key(keys::kLeft, 10);
  terminal.Do(look, 10);
  terminal.Key(keys::kEnter, 10);
  EXPECT_EQ(Ask(), "a");
  // Must stop the test on failure, since the checks below index all four entries.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].shape, CursorShape::Underline);
  EXPECT_EQ(seen[0].column, 5);
  EXPECT_EQ(seen[1].shape, CursorShape::Underline);
  EXPECT_EQ(seen[1].column, 6);
  // Block marks insert mode and Underline overwrite mode; the Left key that follows moves the
  // cursor but keeps the shape.
  EXPECT_EQ(seen[2].shape, CursorShape::Block);
  EXPECT_EQ(seen[3].shape, CursorShape::Block);
  EXPECT_EQ(seen[3].row, 7);
  EXPECT_EQ(seen[3].column, 5);
  EXPECT_EQ(console.screen().Shape(), CursorShape::Hidden);
}

// Characters 256 and 257 are refused with one beep each, and Enter is still accepted on a full
// line.
TEST_F(LineInput, LineIsLimitedTo255CharactersWithABeepEach) {
  terminal.Type(std::string(257, 'a'));
  EXPECT_EQ(Ask(), std::string(255, 'a'));
  EXPECT_EQ(terminal.beeps(), 2);
  // 76 characters on row 7, 80 on rows 8 and 9, 19 on row 10.
  EXPECT_EQ(Row(10), std::string(19, 'a'));
  ExpectCursor(11, 1);
}

// Home puts the cursor on the first "a". Inserting "b" would make 256 characters, so it is refused
// with the single beep and the cursor stays. With insert off again, "c" replaces that same "a" and
// the length remains 255.
TEST_F(LineInput, FullLineRefusesInsertButAllowsOverwrite) {
  terminal.Type(std::string(255, 'a'), false);
  Keys({keys::kHome, keys::kIns, "b", keys::kIns, "c", keys::kEnter});
  EXPECT_EQ(Ask(), "c" + std::string(254, 'a'));
  EXPECT_EQ(terminal.beeps(), 1);
}

// Two Lefts leave the cursor on the "2", so the message overwrites "23" and runs on past the old
// end of the line. It has to be written before the exception leaves PromptedAnswer.
TEST_F(LineInput, CtrlCWritesBreakAtTheCursor) {
  terminal.Type("123", false);
  Keys({keys::kLeft, keys::kLeft, keys::kCtrlC});
  EXPECT_THROW(Ask(), BreakRequested);
  EXPECT_EQ(Row(7), " X? 1*Break*");
}

TEST_F(LineInput, LongLineRunsOverIntoTheNextRow) {
  terminal.Type(std::string(100, 'a'), false);
  Keys({keys::kHome, keys::kEnter});
  EXPECT_EQ(Ask(), std::string(100, 'a'));
  EXPECT_EQ(Row(7), " X? " + std::string(76, 'a'));
  EXPECT_EQ(Row(8), std::string(24, 'a'));
  ExpectCursor(9, 1);  // below the whole line, though Enter came at its start
}

// Row 7 holds 76 characters of the line, so 24 of the 100 start out on row 8. With 70 left they
// all fit on row 7; row 8 must be blanked, and Enter now goes to row 8 instead of row 9.
TEST_F(LineInput, ShrinkingALongLineClearsTheNextRow) {
  terminal.Type(std::string(100, 'a'), false);
  for (int i = 0; i < 30; ++i) terminal.Key(keys::kBackspace);
  terminal.Key(keys::kEnter);
  EXPECT_EQ(Ask(), std::string(70, 'a'));
  EXPECT_EQ(Row(7), " X? " + std::string(70, 'a'));
  EXPECT_EQ(Row(8), "");
  ExpectCursor(8, 1);
}

// From column 5 of row 24 there is room for 76 of the 80 characters; the other four force a scroll
// and the start of the line moves up to row 23. The editor must move its remembered start row with
// it, or Home and "Z" would land on the wrong row.
TEST_F(LineInput, LineRunningOffRow24ScrollsAndStaysEditable) {
  console.PlaceCursor(3, 1);
  console.WriteText("row three", Ending::None);
  terminal.Type(std::string(80, 'b'), false);
  Keys({keys::kHome, "Z", keys::kEnter});
  console.PlaceCursor(24, 2);
  EXPECT_EQ(console.PromptedAnswer("X"), "Z" + std::string(79, 'b'));
  // One scroll when the line wrapped, one for the line end after Enter.
  EXPECT_EQ(Row(1), "row three");
  EXPECT_EQ(Row(22), " X? Z" + std::string(75, 'b'));
  EXPECT_EQ(Row(23), "bbbb");
  EXPECT_EQ(Row(24), "");
  ExpectCursor(24, 1);
}

}  // namespace
}  // namespace korvanta::testing
