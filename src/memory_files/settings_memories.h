#pragma once
// The settings file's memories as korvanta-mem takes them out and puts them
// in: everything else in the file stays exactly as it was.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/memory_bank.h"
#include "state/receiver_settings.h"

namespace korvanta::memory_files {

struct SettingsContent {
  LiveSettings live;
  VfoBank vfos;
  MemoryBank bank;
};

// The file's content, when the file is one the panel could have written:
// read and written again by the panel's rules, it gives back the very same
// bytes. Nothing otherwise: such a file is not touched.
std::optional<SettingsContent> UnderstoodSettings(std::string_view bytes);

// The memories in number order, each with its name as the tag.
std::vector<ReceiverSettings> MemoriesOf(const MemoryBank& bank);
// A bank holding exactly these memories (at most 99), numbered from 1.
MemoryBank BankOf(const std::vector<ReceiverSettings>& memories);

// The change from one bank to the other, a line per memory number that
// differs ("  3  9.58000 AM 8000 Hz BBC  ->  9.41000 USB 2400 Hz VOA"), then
// how many stayed as they were.
std::vector<std::string> BankChanges(const MemoryBank& before, const MemoryBank& after);

// "9.58000 AM 8000 Hz BBC": a memory in one line, as UTF-8 for a terminal.
std::string MemorySummary(const ReceiverSettings& memory);

}  // namespace korvanta::memory_files
