// B: the filter table screen and its question.
#include "panel/filter_screen.h"

#include <optional>

#include "panel/program.h"
#include "screen/prompt_input.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// Rows 7 to 18 give twelve entries a column. The count is tied to kColumns: the last column starts
// at filter 22, so its twelfth row is 33, and one more row would index kFilterTable with 34,
// beyond what ChooseFilter accepts.
constexpr int kFirstRow = 7;
constexpr int kLastRow = 18;
constexpr int kQuestionRow = 20;
constexpr int kQuestionColumn = 2;

// Three columns of twelve: filters 0-11, 11-22 and 22-33 (11 and 22 twice).
struct FilterColumn {
  int column;
  int first_filter;
};
constexpr FilterColumn kColumns[] = {{2, 0}, {22, 11}, {42, 22}};

void DrawFilterEntry(Console& console, int row, int column, int filter) {
  console.PlaceCursor(row, column);
  console.WriteNumber(static_cast<float>(filter), Ending::None);
  console.WriteText(" ", Ending::None);
  console.WriteNumber(kFilterTable[static_cast<std::size_t>(filter)], Ending::LineEnd);
}

void DrawFilterTable(Console& console) {
  console.ClearScreen();
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    for (const FilterColumn& c : kColumns) {
      DrawFilterEntry(console, row, c.column, c.first_filter + (row - kFirstRow));
    }
  }
}

}  // namespace

void ChooseFilter(Program& program) {
  Console& console = program.console;
  for (;;) {
    DrawFilterTable(console);
    console.PlaceCursor(kQuestionRow, kQuestionColumn);
    const std::optional<float> number = NumberAnswer(console, "Enter Filter Number (0-33) ");
    // No number leaves the filter as it was; one outside 0-33, such as 34, draws the table afresh
    // and asks again.
    if (!number) return;
    if (*number >= 0.0f && *number <= 33.0f) {
      // Nothing is sent from here: the key table follows this command with a full redraw, which
      // sends every setting to a known receiver.
      program.live.filter = *number;
      return;
    }
  }
}

}  // namespace korvanta
