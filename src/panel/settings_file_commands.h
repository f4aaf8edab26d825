#pragma once
// The settings file as the panel uses it: read at start-up, saved on Quit.
namespace korvanta {

struct Program;

// Start-up: read the file, or the defaults with their message.
void ReadSettingsFile(Program& program);
// Quit: keep the old file as the backup and write the new one. Failures go
// to the error mode in force.
void SaveSettingsFile(Program& program);

}  // namespace korvanta
