// The screens of the memory bank: the full-screen list and the MEMORIES line.
#include "panel/memory_list.h"

#include <string>

#include "base/text_to_number.h"
#include "panel/program.h"
#include "state/memory_bank.h"

namespace korvanta {
namespace {

constexpr std::size_t kShownNameLength = 17;
constexpr int kPerColumn = 15;
constexpr int kRightColumnOffset = 15;  // times 3: column 47 instead of 2

const MemoryFields& Fields(const Program& p, int n) {
  return p.memories.entries.at(static_cast<std::size_t>(n)).fields;
}

std::string ShownName(const std::string& name) { return name.substr(0, kShownNameLength); }

// The name, a blank and the mark. A full-length name in the right-hand
// column ends at column 79; the mark then takes column 80 in place of the
// blank, so it stays on the memory's own row.
void WriteNameAndMark(Console& c, const MemoryFields& f) {
  c.WriteText(ShownName(f[MemoryField::kName]), Ending::None);
  if (c.screen().Column() != Screen::kColumns) c.WriteText(" ", Ending::None);
  c.WriteText(f[MemoryField::kMark], Ending::LineEnd);
}

}  // namespace

bool ShowMemoryList(Program& p) {
  Console& c = p.console;
  c.ClearScreen();
  if (p.memories.Empty()) {
    StartPromptLine(p);
    c.WriteText("No Memories have been saved.", Ending::LineEnd);
    c.Pause(1);
    return false;
  }
  int page = 0;
  int offset = 0;
  for (int i = 1; i < p.memories.count; ++i) {
    const auto& f = Fields(p, i);
    c.PlaceCursor(i - kPerColumn * page - 1 + kPanelRow, 3 * offset + kPanelColumn);
    c.WriteNumber(static_cast<float>(i), Ending::None);
    c.MoveToColumn(3 * offset + 8);
    c.WritePicture("##.#####  ", TextToNumber(f[MemoryField::kFrequency]), Ending::None);
    WriteNameAndMark(c, f);
    if (i % kPerColumn == 0) {
      ++page;
      if (offset == 0) {
        offset = kRightColumnOffset;
      } else {
        offset = 0;
        c.WriteText("", Ending::LineEnd);
        c.PromptedAnswer("   Press Any Key....");
        c.ClearScreen();
      }
    }
  }
  return true;
}

void DrawMemoriesLine(const Program& p, int m) {
  Console& c = p.console;
  const int row = kPanelRow + 5;
  c.PlaceCursor(row, kPanelColumn);
  c.WriteText(std::string(75, ' '), Ending::LineEnd);
  c.PlaceCursor(row, kPanelColumn);
  const auto& f = Fields(p, m);
  c.WriteText("MEMORIES  PgUp/PgDn   G)et # ", Ending::None);
  c.WriteNumber(static_cast<float>(m), Ending::None);
  c.WritePicture("  ##.#####  ", TextToNumber(f[MemoryField::kFrequency]), Ending::None);
  c.WriteText(ShownName(f[MemoryField::kName]), Ending::None);
  c.WriteText(" ", Ending::None);
  c.WriteText(f[MemoryField::kMark], Ending::LineEnd);
}

}  // namespace korvanta
