// The steps of a save on the file system.
#include "panel/settings_save.h"

#include <optional>
#include <string>

#include "seams/file_system.h"
#include "state/settings_text.h"

namespace korvanta {
namespace {

// Temporary names in the same directory, so that each rename is one step.
constexpr const char* kNewFileName = "KORVAHST.DAT.tmp";
constexpr const char* kNewBackupName = "KORVABAK.DAT.tmp";

std::string InDir(const std::string& dir, const char* name) { return dir + "/" + name; }

// A temporary left by an earlier save goes, whatever it is: unlink removes a
// link, never its target.
void RemoveTemporaries(FileSystem& files, const std::string& dir) {
  files.Remove(InDir(dir, kNewFileName));
  files.Remove(InDir(dir, kNewBackupName));
}

// After a failure the temporaries go if they can; what stays is removed at
// the next save.
void RemoveTemporariesAfterFailure(FileSystem& files, const std::string& dir) {
  try {
    RemoveTemporaries(files, dir);
  } catch (const RunTimeError&) {
  }
}

// The current file under the temporary backup name: a second name for it
// where the file system has them, which needs no read permission (as a
// rename), else a copy.
void PrepareBackup(FileSystem& files, const std::string& current, const std::string& temporary) {
  if (files.HardLink(current, temporary)) return;
  const std::optional<std::string> bytes = files.ReadRegularFile(current);
  if (!bytes) {
    throw FileError(ErrorNumber::kPathFileAccessError, "cannot read " + current,
                    "old file not readable");
  }
  files.CreateDurably(temporary, *bytes);
}

}  // namespace

void WriteSettingsFiles(FileSystem& files, const std::string& dir, bool make_dir, bool& backup_made,
                        const std::string& text) {
  const std::string current = InDir(dir, kSettingsFileName);
  if (make_dir) files.MakeDirectories(dir);
  RemoveTemporaries(files, dir);
  files.CreateDurably(InDir(dir, kNewFileName), text);
  try {
    // A repeated save keeps the backup that an earlier attempt of this run
    // made: the file is by then this run's, or the one the backup holds.
    if (!backup_made && files.Exists(current)) {
      PrepareBackup(files, current, InDir(dir, kNewBackupName));
      files.Rename(InDir(dir, kNewBackupName), InDir(dir, kBackupFileName));
      backup_made = true;
    }
    files.Rename(InDir(dir, kNewFileName), current);
    files.SyncDirectory(dir);
  } catch (...) {
    RemoveTemporariesAfterFailure(files, dir);
    throw;
  }
}

}  // namespace korvanta
