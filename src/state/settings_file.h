#pragma once
// The settings file: VFO A, VFO B, then the memories, one record a line.
#include <string>
#include <string_view>

#include "state/memory_bank.h"
#include "state/receiver_settings.h"

namespace korvanta {

inline constexpr const char* kSettingsFileName = "KORVAHST.DAT";
inline constexpr const char* kBackupFileName = "KORVABAK.DAT";

// Reads records from the file's bytes by the reading rules into the live
// settings, the VFOs and the bank (steps "read one record" to "load VFO A",
// and the copy of B onto A when A's frequency is 0).
void ReadSettingsRecords(std::string_view bytes, LiveSettings& live, VfoBank& vfos,
                         MemoryBank& bank);
// One record: 13 items, numbers in file form, texts in quotes, CR LF.
std::string RecordText(const ReceiverSettings& settings);

struct Program;

// Start-up: read the file, or the defaults with their message.
void ReadSettingsFile(Program& program);
// Quit: keep the old file as the backup and write the new one; then the
// program ends. Failures go to the error mode in force.
void SaveSettingsFile(Program& program);

}  // namespace korvanta
