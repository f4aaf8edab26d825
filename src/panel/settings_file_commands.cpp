// Reading the settings file at start-up and writing it on Quit.
#include "panel/settings_file_commands.h"

#include <optional>
#include <string>

#include "panel/program.h"
#include "panel/settings_save.h"
#include "seams/file_system.h"
#include "state/settings_reader.h"
#include "state/settings_text.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// The message's frame around the reason; the whole must fit the 75 columns
// that ClearPromptLine blanks.
constexpr const char* kNotSaved = " Settings not saved: ";
constexpr std::size_t kPromptWidth = 75;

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

}  // namespace

void ReadSettingsFile(Program& p) {
  const std::string path = p.settings_dir + "/" + kSettingsFileName;
  const std::optional<std::string> bytes = p.files.ReadRegularFile(path);
  p.settings_file_found = bytes.has_value();
  p.backup_made = false;  // the file read now is the one the backup is to keep
  if (!bytes) {
    UseDefaults(p);
    return;
  }
  ReadSettingsRecords(*bytes, p.live, p.vfos, p.memories);
}

void SaveSettingsFile(Program& p) {
  p.settings_file_found = false;
  // Built on copies: the running state stays as it is whatever happens next.
  const std::string text = SettingsFileText(p.live, p.vfos, p.memories);
  try {
    WriteSettingsFiles(p.files, p.settings_dir, p.make_settings_dir, p.backup_made, text);
  } catch (const FileError& error) {
    throw SettingsNotSaved(error.kind(), error.what(), error.reason());
  } catch (const RunTimeError& error) {
    throw SettingsNotSaved(error.kind(), error.what(), ErrorName(error.kind()));
  }
}

void ShowSaveFailure(Program& p, const SettingsNotSaved& failure) {
  const std::string tail = " (error " + std::to_string(failure.number()) + "). Q tries again.";
  const std::size_t room = kPromptWidth - tail.size() - std::string(kNotSaved).size();
  const std::string message = kNotSaved + failure.reason().substr(0, room) + tail;
  StartPromptLine(p);
  p.console.WriteText(message, Ending::LineEnd);
  p.console.Pause(2);
}

}  // namespace korvanta
