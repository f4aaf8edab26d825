#pragma once
// Writing the settings file and its backup.
#include <string>

namespace korvanta {

struct Program;

// Removes what an earlier save left, writes `text` under a temporary name,
// gives the current file the backup's name and puts the new file in its
// place. The current file stays until the new one replaces it, so a failure
// or a crash at any step leaves a complete settings file, old or new, and a
// complete backup. Failures are FileErrors.
void WriteSettingsFiles(Program& program, const std::string& text);

}  // namespace korvanta
