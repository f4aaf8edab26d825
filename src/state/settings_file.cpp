// Reading the settings file at start-up and writing it on Quit.
#include "state/settings_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/command_loop.h"
#include "console/program.h"
#include "state/durable_file.h"
#include "state/tables.h"

namespace korvanta {
namespace {

namespace fs = std::filesystem;

// Temporary names in the same directory, so that each rename is one step.
constexpr const char* kNewFileName = "KORVAHST.DAT.tmp";
constexpr const char* kNewBackupName = "KORVABAK.DAT.tmp";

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

// The text of the new file, built on copies: a failed save must leave the
// running set-up exactly as it was.
std::string NewFileText(const Program& p) {
  LiveSettings live = p.live;
  VfoBank vfos = p.vfos;
  std::string text;
  if (vfos.active == 'B') SwitchToVfoA(live, vfos);
  text += RecordText(live);
  SwitchToVfoB(live, vfos);
  text += RecordText(live);
  for (int n = 1; n < p.memories.count; ++n) {
    if (LoadEntry(p.memories, n, live) != "D") text += RecordText(live);
  }
  return text;
}

// The current file becomes the backup, copied so that the current file stays
// in place until the new one replaces it.
void MakeBackup(const fs::path& dir) {
  const fs::path current = dir / kSettingsFileName;
  std::error_code error;
  if (!fs::exists(current, error)) return;
  const std::string bytes = ReadWholeFile(current);
  const fs::path temporary = dir / kNewBackupName;
  WriteFileDurably(temporary, bytes);
  try {
    RenameFile(temporary, dir / kBackupFileName);
  } catch (...) {
    RemoveQuietly(temporary);
    throw;
  }
  SyncDirectory(dir);
}

}  // namespace

void ReadSettingsFile(Program& p) {
  const fs::path path = p.settings_dir / kSettingsFileName;
  std::error_code error;
  std::ifstream file;
  if (!fs::is_directory(path, error)) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    p.settings_file_open = false;
    UseDefaults(p);
    return;
  }
  p.settings_file_open = true;
  // A read error ends the reading like the end of the file.
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ReadSettingsRecords(bytes, p.live, p.vfos, p.memories);
}

void SaveSettingsFile(Program& p) {
  p.settings_file_open = false;
  const fs::path& dir = p.settings_dir;
  const std::string text = NewFileText(p);
  const fs::path temporary = dir / kNewFileName;
  WriteFileDurably(temporary, text);
  try {
    MakeBackup(dir);
    RenameFile(temporary, dir / kSettingsFileName);
    SyncDirectory(dir);
  } catch (...) {
    RemoveQuietly(temporary);
    throw;
  }
  EndProgram(p);
}

}  // namespace korvanta
