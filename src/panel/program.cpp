/*
 * Blanks the prompt row for the commands; StartPromptLine then brings back the cursor that the
 * line end moved away.
 */
#include "panel/program.h"

#include <string>

namespace korvanta {

void ClearPromptLine(const Program& program) {
  Console& console = program.console;
  console.PlaceCursor(kPromptRow, kPromptColumn);
  console.WriteText(std::string(75, ' '), Ending::LineEnd);
}

void StartPromptLine(const Program& program) {
  ClearPromptLine(program);
  program.console.PlaceCursor(kPromptRow, kPromptColumn);
}

}  // namespace korvanta
