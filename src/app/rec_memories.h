#pragma once
// The panel's memories as korvanta-rec sees them: read (never written) from
// the settings directory the panel uses, for "memory N" timers and for a
// file's name when the schedule knows no station.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/receiver_settings.h"

namespace korvanta {

struct RecMemories {
  std::string path;  // the settings file read
  std::vector<ReceiverSettings> memories;  // memory N at N - 1
  bool read = false;
};

// `dir_given` is --dir; empty looks where the panel looks. A missing or
// unreadable file gives no memories (read stays false).
RecMemories ReadRecMemories(const std::string& dir_given);

// The name of a memory on exactly `hz`, else empty.
std::string MemoryNameAt(const RecMemories& memories, std::int64_t hz);

}  // namespace korvanta
