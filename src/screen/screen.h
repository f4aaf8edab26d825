#pragma once
// The 80x25 text screen as a model: cells hold code page 437 character codes.
// No I/O; the terminal paints it, tests read it back as text.
#include <array>
#include <string>

namespace korvanta {

enum class CursorShape { Hidden, Underline, Block };

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kScrollRows = 24;  // rows 1-24 scroll; row 25 stays

  Screen();

  // Cell contents, 1-based row and column.
  unsigned char At(int row, int column) const;
  // The cursor. Column 81 means "waiting at the end of the row" after a
  // character was written in column 80.
  int Row() const { return row_; }
  int Column() const { return column_; }
  CursorShape Shape() const { return shape_; }
  void SetShape(CursorShape shape) { shape_ = shape; }

  // Writes one character at the cursor and advances; a character that finds
  // the cursor past column 80 first takes a line end.
  void Put(unsigned char c);
  // Column 1 of the next row; on rows 24 and 25 rows 1-24 scroll up instead.
  void LineEnd();
  // Every cell blank, cursor at row 1, column 1.
  void Clear();
  // Moves the cursor (already checked: row 1-25, column 1-80).
  void MoveCursor(int row, int column);

  // Row as 80 characters (cell codes as chars), for tests.
  std::string RowText(int row) const;
  // All 25 rows, each followed by '\n'.
  std::string Dump() const;

 private:
  std::array<std::array<unsigned char, kColumns>, kRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  CursorShape shape_ = CursorShape::Hidden;
};

}  // namespace korvanta
