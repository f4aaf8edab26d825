#pragma once
// The settings file as the panel uses it: read at start-up, saved on Quit.
#include <string>

#include "seams/file_system.h"

namespace korvanta {

struct Program;

// A save that did not go through: the file error that stopped it, as its
// own type so that the command loop tells it from an error of the run. The
// settings file is the old one or the new one, complete either way, and the
// running state is as it was: the panel runs on and Q can try again.
class SettingsNotSaved : public FileError {
 public:
  using FileError::FileError;
};

// Start-up: read the file, or the defaults with their message.
void ReadSettingsFile(Program& program);
// Quit: keep the old file as the backup and write the new one; throws
// SettingsNotSaved when that fails.
void SaveSettingsFile(Program& program);
// The failed save named with its reason on the prompt row, held for the
// usual two-second pause that a key cuts short.
void ShowSaveFailure(Program& program, const SettingsNotSaved& failure);

}  // namespace korvanta
