#pragma once
// korvanta-rec's command line.
#include <cstdint>
#include <optional>
#include <string>

#include "app/panel_options.h"
#include "app/recording_options.h"
#include "rec/level_trigger.h"

namespace korvanta {

enum class TriggerKind { kAlways, kRf, kAf };

struct RecOptions : RecordingOptions {
  std::string directory;
  ListenAddress host{"127.0.0.1", 4532};
  TriggerKind trigger = TriggerKind::kAlways;
  rec::TriggerSettings trigger_settings;
  bool open_given = false;
  double duration_s = 0;  // 0: until stopped
  std::int64_t poll_ms = 500;
  std::string schedule;
  std::string timers;
  std::string settings_dir;  // -d/--dir: where the panel's memories are
  bool list = false;
};

// Ends the program with the usage on a bad command line.
RecOptions ParseRecOptions(int argc, char** argv);

// "S7" (dB over S9 of that S-unit, 6 dB each), "S9+10", or a number.
std::optional<double> LevelArgument(const std::string& text);

}  // namespace korvanta
