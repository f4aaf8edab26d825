#pragma once
// The writing rules of the settings file.
#include <string>

#include "state/memory_bank.h"
#include "state/receiver_settings.h"

namespace korvanta {

inline constexpr const char* kSettingsFileName = "KORVAHST.DAT";
inline constexpr const char* kBackupFileName = "KORVABAK.DAT";

// One record: 13 items, numbers in file form, texts in quotes, CR LF.
std::string RecordText(const ReceiverSettings& settings);

// The whole file: VFO A, VFO B, then every memory not marked deleted. Built
// on copies, so the running set-up stays exactly as it was.
std::string SettingsFileText(const LiveSettings& live, const VfoBank& vfos,
                             const MemoryBank& memories);

}  // namespace korvanta
