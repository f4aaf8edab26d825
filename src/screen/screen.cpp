/*
 * Keeps a grid of character cells and a 1-based cursor that writing, line ends and scrolling move.
 * Put leaves the wrap pending after column 80, so filling row 24 scrolls nothing until another
 * character or line end comes. Reading goes through At, which RowText and Dump build on.
 */
#include "screen/screen.h"

namespace korvanta {

Screen::Screen() { Clear(); }

unsigned char Screen::At(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return ' ';
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void Screen::Put(unsigned char c) {
  if (column_ > kColumns) LineEnd();
  cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = c;
  ++column_;  // 81 after column 80: the next character or line end wraps
}

void Screen::LineEnd() {
  column_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
    return;
  }
  // Rows 24 and 25 alike scroll rows 1-24 and leave the cursor on row 24.
  for (std::size_t r = 0; r + 1 < kScrollRows; ++r) cells_[r] = cells_[r + 1];
  // The loop's last copy puts row 24 into row 23, so row 24 keeps its old text until blanked here.
  cells_[kScrollRows - 1].fill(' ');
  row_ = kScrollRows;
}

// The cursor shape is left as it was.
void Screen::Clear() {
  for (auto& row : cells_) row.fill(' ');
  row_ = 1;
  column_ = 1;
}

// Stored unchecked, and Put indexes the grid with both, so the caller must keep the range.
void Screen::MoveCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

std::string Screen::RowText(int row) const {
  std::string text;
  text.reserve(kColumns);
  for (int column = 1; column <= kColumns; ++column) text += static_cast<char>(At(row, column));
  return text;
}

std::string Screen::Dump() const {
  std::string text;
  text.reserve((kColumns + 1) * kRows);
  for (int row = 1; row <= kRows; ++row) {
    text += RowText(row);
    text += '\n';
  }
  return text;
}

}  // namespace korvanta
