#pragma once
// All state of one run, handed by reference to every command.
#include <array>
#include <optional>
#include <string>

#include "screen/console.h"
#include "seams/file_system.h"
#include "link/radio_link.h"
#include "panel/listeners_desk_state.h"
#include "panel/remote/remote_side.h"
#include "state/memory_bank.h"
#include "state/receiver_settings.h"

namespace korvanta {

// The screen anchors.
inline constexpr int kPromptRow = 7;
inline constexpr int kPromptColumn = 2;
inline constexpr int kPanelRow = 9;
inline constexpr int kPanelColumn = 2;

struct Program {
  Program(Console& console_in, SerialLine& line, FileSystem& files_in, std::string line_path,
          std::string settings_dir_in = ".", LinkTimings timings = {})
      : console(console_in),
        files(files_in),
        link(line, console_in.clock(), std::move(line_path), timings),
        settings_dir(std::move(settings_dir_in)) {
    link.set_identity_lookup([&files_in](const std::string& path) { return files_in.Identity(path); });
  }

  Console& console;
  FileSystem& files;
  RadioLink link;
  LiveSettings live;
  VfoBank vfos;
  MemoryBank memories;
  // The error mode in force: armed, a run-time failure fires the
  // LinkFallback (the receiver is taken as absent and the run goes on); not
  // armed, GeneralErrorHandler ends the run. Only IdentifyReceiver arms it.
  bool fallback_armed = false;
  bool panel_shown = false;             // a whole panel has reached the terminal
  std::array<float, 2> muted_volume{};  // per VFO, index 0 for A
  std::string settings_dir;             // where the settings file lives
  bool make_settings_dir = false;       // the user's data directory: the first save makes it
  bool settings_file_found = false;     // the last read found one (a save clears it)
  bool backup_made = false;             // a save got this run's backup in place
  RemoteSide remote;                    // the programs on the network port
  // --watch-receiver: the lasting no-receiver line, and a lost line's
  // device path looked for once a second; off, the wait blocks for a key.
  bool watch_receiver = false;
  bool line_seen_missing = false;       // the lost line's device path was gone
  std::string line_tried_identity;      // the device at the path last tried by the watch
  ListenersDesk desk;                   // off unless the run was given it

  float& MutedVolumeOfActive() { return muted_volume[vfos.active == 'A' ? 0 : 1]; }
};

// Holds a flag of the run up for as long as it lives, whatever way the
// scope ends (a return, a run-time error, Ctrl+C).
class FlagUp {
 public:
  explicit FlagUp(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagUp() { flag_ = false; }
  FlagUp(const FlagUp&) = delete;
  FlagUp& operator=(const FlagUp&) = delete;

 private:
  bool& flag_;
};

// Places the cursor at the prompt row and blanks 75 columns with a line end.
void ClearPromptLine(const Program& program);
// ClearPromptLine, then the cursor back at the prompt row's start: where
// every message and prompt of a command begins.
void StartPromptLine(const Program& program);

}  // namespace korvanta
