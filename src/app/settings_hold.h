#pragma once
// The settings directory held for as long as a panel runs, from before it
// reads the settings file: korvanta-mem refuses to import into a directory a
// panel holds, and a panel does not start on one an import is writing.
#include <memory>
#include <string>

#include "platform/files/directory_lock.h"
#include "seams/file_system.h"

namespace korvanta {

// Longer than any import takes to write the settings file.
inline constexpr int kSettingsHoldPatienceMs = 5000;

// Makes the directory first (0700) when `make_dir` (the user's data
// directory, on a first run), so that there is something to hold; what
// keeps it from being made is left for the save to tell. While an
// import holds it, says so on standard error (the terminal is not taken yet)
// and waits up to `patience_ms` for the import to end; throws a runtime_error
// naming the holder when it has not ended by then, before anything is read.
// A directory that cannot be opened or locked is held by nothing: that is
// told on standard error too, and the panel runs.
std::unique_ptr<DirectoryLock> HoldSettingsDirectory(FileSystem& files, const std::string& dir, bool make_dir,
                                                     int patience_ms = kSettingsHoldPatienceMs);

}  // namespace korvanta
