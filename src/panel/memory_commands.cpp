// The memory commands: add (Ins), delete (Del), get (G), browse (PgUp/PgDn)
// and tune to a memory.
#include "panel/memory_commands.h"
#include "panel/memory_list.h"

#include <cmath>
#include <string>

#include "base/ascii_upper.h"
#include "base/text_to_number.h"
#include "panel/program.h"
#include "state/memory_bank.h"
#include "state/receiver_settings.h"

namespace korvanta {
namespace {

// The name as the settings file can bring it back: a double quote would end
// the quoted name early, so it becomes an apostrophe.
std::string StorableName(std::string name) {
  for (char& c : name) {
    if (c == '"') c = '\'';
  }
  return name;
}

// "A" and "B" would come back from the file as VFO records.
bool NameAccepted(const std::string& name) { return !name.empty() && name != "A" && name != "B"; }

// A memory number typed at a prompt, rounded down; 0 when it names none.
int ChosenMemory(const Program& p, const std::string& answer) {
  const double n = std::floor(TextToNumber(answer));
  if (n > 0 && n < p.memories.count) return static_cast<int>(n);
  return 0;
}

const MemoryEntry& Entry(const Program& p, int n) {
  return p.memories.entries.at(static_cast<std::size_t>(n));
}

}  // namespace

void AddMemory(Program& p) {
  Console& c = p.console;
  MemoryBank& bank = p.memories;
  StartPromptLine(p);
  if (bank.Full()) {
    c.PromptedAnswer("The maximum of 99 MEMORIES are in use.  Press any key...");
    return;
  }
  const std::string name = StorableName(AsciiUpper(c.PromptedAnswer("Memory Name ")));
  if (!NameAccepted(name)) return;
  const int n = bank.count;
  ++bank.count;
  bank.pointer = n;
  // The live tag stays the active letter; only the entry takes the name.
  ReceiverSettings named = p.live;
  named.tag = name;
  StoreEntry(bank, n, named, " ");

  StartPromptLine(p);
  c.WriteNumber(static_cast<float>(n), Ending::NextZone);
  c.WriteText(Entry(p, n).fields[MemoryField::kFrequency], Ending::NextZone);
  c.WriteText(name + " added.", Ending::LineEnd);
  c.Pause(1);
}

void DeleteMemory(Program& p) {
  Console& c = p.console;
  if (!ShowMemoryList(p)) return;
  StartPromptLine(p);
  const int n = ChosenMemory(p, c.PromptedAnswer("Memory Number to Delete: "));
  if (n == 0) return;
  auto& fields = p.memories.entries.at(static_cast<std::size_t>(n)).fields;
  c.PlaceCursor(kPromptRow, kPromptColumn);
  c.WriteText("Deleting " + fields[MemoryField::kFrequency] + "  " + fields[MemoryField::kName] + " Are you sure? (Y) ",
              Ending::None);
  const std::string answer = AsciiUpper(c.PromptedAnswer(""));
  if (!answer.empty() && answer.front() == 'Y') fields[MemoryField::kMark] = "D";
}

void GetMemory(Program& p) {
  if (p.memories.Empty()) return;
  LoadEntry(p.memories, p.memories.pointer, p.live);
  p.live.tag = std::string(1, p.vfos.active);
  StoreIntoActiveVfo(p.live, p.vfos);
  DeriveSidebandSign(p.live);
}

void BrowseMemory(Program& p, int direction) {
  MemoryBank& bank = p.memories;
  if (bank.Empty()) return;
  bank.pointer += direction;
  if (bank.pointer < 1) bank.pointer = bank.count - 1;
  if (bank.pointer > bank.count - 1) bank.pointer = 1;
  DrawMemoriesLine(p, bank.pointer);
}

void TuneToMemory(Program& p) {
  Console& c = p.console;
  if (!ShowMemoryList(p)) return;
  StartPromptLine(p);
  const int n = ChosenMemory(p, c.PromptedAnswer("Memory Number to Tune: "));
  if (n == 0) return;
  p.memories.pointer = n;
  GetMemory(p);
}

}  // namespace korvanta
