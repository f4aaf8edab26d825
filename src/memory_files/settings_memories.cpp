/*
 * Converts between a settings file's bank and a plain list of memories, and describes how two
 * banks differ. BankChanges compares the lists that MemoriesOf gives, not the raw entries, so its
 * line numbers are positions in those lists.
 */
#include "memory_files/settings_memories.h"

#include <cmath>
#include <cstdio>

#include "memory_files/name_codes.h"
#include "state/settings_reader.h"
#include "state/settings_text.h"
#include "state/tables.h"

namespace korvanta::memory_files {

std::optional<SettingsContent> UnderstoodSettings(std::string_view bytes) {
  SettingsContent content;
  ReadSettingsRecords(bytes, content.live, content.vfos, content.bank);
  // Whatever the reader skipped or changed shows up here as a difference, so one odd byte is
  // enough to refuse the file.
  if (SettingsFileText(content.live, content.vfos, content.bank) != bytes) return std::nullopt;
  return content;
}

std::vector<ReceiverSettings> MemoriesOf(const MemoryBank& bank) {
  std::vector<ReceiverSettings> memories;
  for (int n = 1; n < bank.count; ++n) {
    ReceiverSettings memory;
    // An entry that loads as "D" is skipped and the later ones close up: with entry 2 skipped,
    // entry 3 becomes the second memory.
    if (LoadEntry(bank, n, memory) != "D") memories.push_back(memory);
  }
  return memories;
}

MemoryBank BankOf(const std::vector<ReceiverSettings>& memories) {
  MemoryBank bank;
  for (const ReceiverSettings& memory : memories) {
    // Memories past the bank's limit are dropped without notice, so a caller that must report them
    // has to count first.
    if (bank.Full()) break;
    // Set before the count goes up, so the pointer ends on the last memory stored.
    bank.pointer = bank.count;
    StoreEntry(bank, bank.count++, memory, " ");
  }
  return bank;
}

std::string MemorySummary(const ReceiverSettings& m) {
  char frequency[32];
  std::snprintf(frequency, sizeof frequency, "%.5f", static_cast<double>(m.frequency));
  // The filter is a position in kFilterTable kept as a number; one outside the table is shown as
  // it is instead of being looked up.
  const int filter = static_cast<int>(std::lround(m.filter));
  const std::string width = filter >= 0 && filter < static_cast<int>(kFilterTable.size())
                                ? FileNumberText(kFilterTable[static_cast<std::size_t>(filter)]) + " Hz"
                                : "filter " + FileNumberText(m.filter);
  // The name is code page 437, as the panel keeps it; shown as UTF-8, with
  // no byte that a terminal would take as a control.
  return std::string(frequency) + " " + NameToUtf8(m.mode_name) + " " + width + " " + NameToUtf8(m.tag);
}

std::vector<std::string> BankChanges(const MemoryBank& before, const MemoryBank& after) {
  const std::vector<ReceiverSettings> old_memories = MemoriesOf(before);
  const std::vector<ReceiverSettings> new_memories = MemoriesOf(after);
  std::vector<std::string> lines;
  std::size_t same = 0;
  // Runs to the end of the longer list, so memories added or gone at the end get their lines too.
  for (std::size_t i = 0; i < std::max(old_memories.size(), new_memories.size()); ++i) {
    char number[24];
    std::snprintf(number, sizeof number, "%3zu", i + 1);
    if (i >= new_memories.size()) {
      lines.push_back(std::string(number) + "  " + MemorySummary(old_memories[i]) + "  ->  (gone)");
    } else if (i >= old_memories.size()) {
      lines.push_back(std::string(number) + "  (new)  ->  " + MemorySummary(new_memories[i]));
    } else if (!(old_memories[i] == new_memories[i])) {
      lines.push_back(std::string(number) + "  " + MemorySummary(old_memories[i]) + "  ->  " +
                      MemorySummary(new_memories[i]));
    } else {
      ++same;
    }
  }
  lines.push_back(std::to_string(same) + (same == 1 ? " memory stays as it was" : " memories stay as they were"));
  return lines;
}

}  // namespace korvanta::memory_files
