#pragma once
// The channels a memory scan can visit: the panel's own memories, read from
// its settings file with the panel's reader, or those of a CHIRP or plain
// CSV file, read as korvanta-mem imports them.
#include <string>
#include <vector>

#include "scan/memory_scan_run.h"

namespace korvanta {

// `memory_file` when given, else the bank in the settings directory
// (`dir`, else korvanta.conf's dir, else the panel's own lookup). Throws
// std::runtime_error with a line for the user when neither can be read.
std::vector<scan::Channel> AvailableChannels(const std::string& memory_file, const std::string& dir);

}  // namespace korvanta
