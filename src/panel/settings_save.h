#pragma once
// Writing the settings file and its backup.
#include <string>

#include "seams/file_system.h"

namespace korvanta {

// Removes what an earlier save left, writes `text` under a temporary name,
// gives the current file the backup's name and puts the new file in its
// place. The current file stays until the new one replaces it, so a failure
// or a crash at any step leaves a complete settings file, old or new, and a
// complete backup. Failures are FileErrors. With `make_dir` the directory
// is made first (the user's data directory, at its first save). `backup_made` says whether an
// earlier save of this run (or of this import) already made the backup; it
// is set once the backup is in place. The panel's Q and korvanta-mem's
// import both save this way.
void WriteSettingsFiles(FileSystem& files, const std::string& dir, bool make_dir, bool& backup_made,
                        const std::string& text);

}  // namespace korvanta
