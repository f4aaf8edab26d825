#pragma once
// The reading rules of the settings file.
#include <string_view>

#include "state/memory_bank.h"
#include "state/receiver_settings.h"

namespace korvanta {

// Reads records from the file's bytes by the reading rules into the live
// settings, the VFOs and the bank (steps "read one record" to "load VFO A",
// and the copy of B onto A when A's frequency is 0).
void ReadSettingsRecords(std::string_view bytes, LiveSettings& live, VfoBank& vfos,
                         MemoryBank& bank);

}  // namespace korvanta
