/*
 * Edits one input line held in a string and draws it anew from its start after an edit. ReadLine
 * passes keys to Handle until Enter; an edit changes line_ and cursor_ first, then calls Redraw,
 * which blanks what a longer old line left behind. Redraw also notes in cells_ where each
 * character landed, plus one entry for the end, so the cursor finds its place on a line that
 * wrapped or scrolled. AnswerFromLine works apart from this, on the finished text.
 */
#include "screen/line_editor.h"

#include "base/pc_keys.h"
#include "base/run_time_error.h"
#include "screen/console.h"

namespace korvanta {
namespace {

constexpr unsigned char kCtrlC = keys::kCtrlC;
constexpr unsigned char kBackspace = keys::kBackspace;
constexpr unsigned char kEnter = keys::kEnter;
constexpr unsigned char kEsc = keys::kEsc;
constexpr unsigned char kHome = keys::kHomeScan;
constexpr unsigned char kLeft = keys::kLeftScan;
constexpr unsigned char kRight = keys::kRightScan;
constexpr unsigned char kEnd = keys::kEndScan;
constexpr unsigned char kIns = keys::kInsScan;
constexpr unsigned char kDel = keys::kDelScan;

}  // namespace

LineEditor::LineEditor(Console& console)
    : console_(console),
      screen_(console.screen()),
      start_row_(screen_.Row()),
      start_column_(screen_.Column()) {
  // The empty line has one position, its end; ReadLine needs this entry when Enter is the first
  // key.
  cells_.push_back({start_row_, start_column_});
}

std::string LineEditor::ReadLine() {
  ShowShape();
  while (!Handle(console_.ReadKeyWaiting())) {
  }
  // The line end that follows goes below the whole line, not below the cursor.
  screen_.MoveCursor(cells_.back().first, cells_.back().second);
  return line_;
}

bool LineEditor::Handle(const std::string& key) {
  // A zero byte followed by a second byte carries a scan code; a single byte is a character or a
  // control key, and other lengths are ignored.
  if (key.size() == 2 && key[0] == '\0') {
    HandleSpecial(static_cast<unsigned char>(key[1]));
    return false;
  }
  if (key.size() != 1) return false;
  const auto c = static_cast<unsigned char>(key[0]);
  if (c >= 32) {
    TypeCharacter(c);
    return false;
  }
  // Taken before the edit, so that Redraw knows how many old characters to blank, all of them
  // after Esc.
  const std::size_t previous = line_.size();
  switch (c) {
    case kEnter:
      return true;
    case kCtrlC:
      for (char b : std::string_view("*Break*")) screen_.Put(static_cast<unsigned char>(b));
      screen_.SetShape(CursorShape::Hidden);
      // The exception ends the reading, so no further key read here would paint the text.
      console_.Show();
      throw BreakRequested{};
    case kBackspace:
      if (cursor_ == 0) return false;
      // Steps back first, then erases there: in "abc" with the cursor at 2, the b goes and the
      // cursor stays at 1.
      line_.erase(--cursor_, 1);
      break;
    case kEsc:
      line_.clear();
      cursor_ = 0;
      break;
    default:
      return false;  // other control keys do nothing
  }
  Redraw(previous);
  return false;
}

void LineEditor::TypeCharacter(unsigned char c) {
  // Overwriting inside the line keeps its length and so still works when the line is full; only a
  // key that would add a character is refused.
  const bool lengthens = insert_ || cursor_ == line_.size();
  if (lengthens && line_.size() >= kMaxLength) {
    console_.terminal().Beep();
    return;
  }
  const char ch = static_cast<char>(c);
  if (insert_) {
    line_.insert(cursor_, 1, ch);
  } else if (cursor_ < line_.size()) {
    line_[cursor_] = ch;
  } else {
    line_ += ch;
  }
  ++cursor_;
  Redraw(line_.size());
}

void LineEditor::HandleSpecial(unsigned char scan_code) {
  const std::size_t previous = line_.size();
  switch (scan_code) {
    case kIns:
      insert_ = !insert_;
      ShowShape();
      return;
    case kDel:
      if (cursor_ < line_.size()) line_.erase(cursor_, 1);
      break;
    case kLeft:
      if (cursor_ > 0) --cursor_;
      break;
    case kRight:
      if (cursor_ < line_.size()) ++cursor_;
      break;
    case kHome:
      cursor_ = 0;
      break;
    case kEnd:
      cursor_ = line_.size();
      break;
    default:
      return;  // function keys and the rest do nothing
  }
  Redraw(previous);
}

void LineEditor::PutTracked(unsigned char c) {
  // A wrap from row 24 or 25 scrolls rows 1-24: the cells already drawn
  // there move up with them.
  if (screen_.Column() > Screen::kColumns && screen_.Row() >= Screen::kScrollRows) {
    for (auto& cell : cells_) {
      if (cell.first <= Screen::kScrollRows) --cell.first;
    }
    // The start moves along, so that the next Redraw begins where the line now stands.
    if (start_row_ <= Screen::kScrollRows) --start_row_;
  }
  screen_.Put(c);
}

void LineEditor::Redraw(std::size_t previous_length) {
  screen_.MoveCursor(start_row_, start_column_);
  cells_.clear();
  for (char ch : line_) {
    PutTracked(static_cast<unsigned char>(ch));
    // After a character in the last column the cursor waits one past it and wraps only with the
    // next, so one less is its column there too.
    cells_.push_back({screen_.Row(), screen_.Column() - 1});  // where it landed
  }
  cells_.push_back({screen_.Row(), screen_.Column()});
  // These blanks can wrap and scroll as well, so they are tracked like the text; the end position
  // was noted before them.
  for (std::size_t i = line_.size(); i < previous_length; ++i) PutTracked(' ');
  // cells_ has one entry more than line_ has characters, and cursor_ is at most the line's length,
  // so the index is in range.
  const auto [row, column] = cells_[cursor_];
  screen_.MoveCursor(row, column);
}

void LineEditor::ShowShape() {
  screen_.SetShape(insert_ ? CursorShape::Block : CursorShape::Underline);
}

std::optional<std::string> AnswerFromLine(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  // A blank line is a valid, empty answer, not a bad one.
  if (i == std::string_view::npos) return std::string();
  if (line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    // Without a closing quote the rest of the line is the answer, trailing blanks and commas
    // included.
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    // Only blanks may follow the closing quote: "a,b" in quotes gives a,b, but a further word
    // makes the line bad.
    if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
    return std::string(line.substr(i + 1, close - i - 1));
  }
  std::string_view answer = line.substr(i);
  if (answer.find(',') != std::string_view::npos) return std::nullopt;
  // Trailing blanks are cut; the text starts with a character that is not blank, so at least that
  // one remains.
  answer = answer.substr(0, answer.find_last_not_of(' ') + 1);
  return std::string(answer);
}

}  // namespace korvanta
