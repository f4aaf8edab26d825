// Reading the settings file at start-up and writing it on Quit.
#include "panel/settings_file_commands.h"

#include <optional>
#include <string>

#include "base/run_time_error.h"
#include "panel/program.h"
#include "state/settings_reader.h"
#include "state/settings_writer.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// Temporary names in the same directory, so that each rename is one step.
constexpr const char* kNewFileName = "KORVAHST.DAT.tmp";
constexpr const char* kNewBackupName = "KORVABAK.DAT.tmp";

std::string InDir(const Program& p, const char* name) { return p.settings_dir + "/" + name; }

void UseDefaults(Program& p) {
  Console& c = p.console;
  c.ClearScreen();
  c.PlaceCursor(2, 2);
  c.WriteText("Not able to read history file.", Ending::LineEnd);
  c.Pause(2);
  // The tag stays as start-up left it.
  ApplyDefaultSettings(p.live);
  StoreIntoVfoA(p.live, p.vfos);
  SwitchToVfoA(p.live, p.vfos);
}

// The current file becomes the backup, copied so that the current file stays
// in place until the new one replaces it.
void MakeBackup(Program& p) {
  FileSystem& files = p.files;
  const std::string current = InDir(p, kSettingsFileName);
  if (!files.Exists(current)) return;
  const std::optional<std::string> bytes = files.Read(current);
  if (!bytes) throw RunTimeError(ErrorNumber::kPathFileAccessError, "cannot open " + current);
  const std::string temporary = InDir(p, kNewBackupName);
  files.WriteDurably(temporary, *bytes);
  try {
    files.Rename(temporary, InDir(p, kBackupFileName));
  } catch (...) {
    files.Remove(temporary);
    throw;
  }
  files.SyncDirectory(p.settings_dir);
}

}  // namespace

void ReadSettingsFile(Program& p) {
  const std::optional<std::string> bytes = p.files.Read(InDir(p, kSettingsFileName));
  p.settings_file_open = bytes.has_value();
  if (!bytes) {
    UseDefaults(p);
    return;
  }
  ReadSettingsRecords(*bytes, p.live, p.vfos, p.memories);
}

void SaveSettingsFile(Program& p) {
  p.settings_file_open = false;
  FileSystem& files = p.files;
  const std::string text = SettingsFileText(p.live, p.vfos, p.memories);
  const std::string temporary = InDir(p, kNewFileName);
  files.WriteDurably(temporary, text);
  try {
    MakeBackup(p);
    files.Rename(temporary, InDir(p, kSettingsFileName));
    files.SyncDirectory(p.settings_dir);
  } catch (...) {
    files.Remove(temporary);
    throw;
  }
}

}  // namespace korvanta
