#pragma once
// The settings file as the panel uses it: read at start-up, saved on Quit.
#include <string>

#include "base/run_time_error.h"

namespace korvanta {

struct Program;

// A save that did not go through. The settings file is the old one or the
// new one, complete either way, and the running state is as it was: the
// panel runs on and Q can try again.
class SettingsNotSaved : public RunTimeError {
 public:
  SettingsNotSaved(ErrorNumber number, const std::string& cause, std::string reason)
      : RunTimeError(number, cause), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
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
