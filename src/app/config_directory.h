#pragma once
// The configuration file's dir, made when it is not there yet, so that a
// file naming a new folder works from the first start.
#include <string>

#include "app/config_file.h"
#include "seams/file_system.h"

namespace korvanta {

// Makes the dir `reading` sets (and every missing folder above it, 0700)
// when nothing stands at its name. Empty when it stands there now, or when
// the file sets no dir; otherwise one line naming the file and the dir's
// line: "FILE:3: dir /home/ham/radio cannot be made: permission denied".
std::string MakeConfigDirectory(FileSystem& files, const std::string& config_path,
                                const ConfigReading& reading);

}  // namespace korvanta
