// The steps of a save on the file system.
#include "panel/settings_save.h"

#include <optional>
#include <string>

#include "panel/program.h"
#include "seams/file_system.h"
#include "state/settings_text.h"

namespace korvanta {
namespace {

// Temporary names in the same directory, so that each rename is one step.
constexpr const char* kNewFileName = "KORVAHST.DAT.tmp";
constexpr const char* kNewBackupName = "KORVABAK.DAT.tmp";

std::string InDir(const Program& p, const char* name) { return p.settings_dir + "/" + name; }

// A temporary left by an earlier save goes, whatever it is: unlink removes a
// link, never its target.
void RemoveTemporaries(Program& p) {
  p.files.Remove(InDir(p, kNewFileName));
  p.files.Remove(InDir(p, kNewBackupName));
}

// After a failure the temporaries go if they can; what stays is removed at
// the next save.
void RemoveTemporariesAfterFailure(Program& p) {
  try {
    RemoveTemporaries(p);
  } catch (const RunTimeError&) {
  }
}

// The current file under the temporary backup name: a second name for it
// where the file system has them, which needs no read permission (as a
// rename), else a copy.
void PrepareBackup(Program& p, const std::string& current, const std::string& temporary) {
  if (p.files.HardLink(current, temporary)) return;
  const std::optional<std::string> bytes = p.files.ReadRegularFile(current);
  if (!bytes) {
    throw FileError(ErrorNumber::kPathFileAccessError, "cannot read " + current,
                    "old file not readable");
  }
  p.files.CreateDurably(temporary, *bytes);
}

}  // namespace

void WriteSettingsFiles(Program& p, const std::string& text) {
  FileSystem& files = p.files;
  const std::string current = InDir(p, kSettingsFileName);
  if (p.make_settings_dir) files.MakeDirectories(p.settings_dir);
  RemoveTemporaries(p);
  files.CreateDurably(InDir(p, kNewFileName), text);
  try {
    // A repeated save keeps the backup that an earlier attempt of this run
    // made: the file is by then this run's, or the one the backup holds.
    if (!p.backup_made && files.Exists(current)) {
      PrepareBackup(p, current, InDir(p, kNewBackupName));
      files.Rename(InDir(p, kNewBackupName), InDir(p, kBackupFileName));
      p.backup_made = true;
    }
    files.Rename(InDir(p, kNewFileName), current);
    files.SyncDirectory(p.settings_dir);
  } catch (...) {
    RemoveTemporariesAfterFailure(p);
    throw;
  }
}

}  // namespace korvanta
