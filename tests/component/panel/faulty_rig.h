#pragma once
// A program whose files are the fault-injecting fake, read from an old file
// and changed since, so that the file a save writes differs from the old one.
#include <optional>
#include <string>

#include "panel/program.h"
#include "panel/settings_file_commands.h"
#include "state/receiver_settings.h"
#include "fake_clock.h"
#include "faulty_file_system.h"
#include "in_process_port.h"
#include "scripted_terminal.h"

namespace korvanta::testing {

inline const std::string kCurrent = "dir/KORVAHST.DAT";
inline const std::string kBackup = "dir/KORVABAK.DAT";
inline const std::string kOldFile =
    "14.2,\"A\",10,30,49,33000,\"USB\",12,0,\"FAST\",51,.001,-.00007\r\n"
    "7.05,\"B\",5,20,51,34000,\"CW\",27,600,\"SLOW\",49,.0001,0\r\n";
inline const std::string kOldBackup = "an older backup\r\n";

// What a save must leave alone: everything the run holds.
struct RunningState {
  ReceiverSettings live;
  float sideband_sign;
  ReceiverSettings a, b;
  char active;
  int count, pointer;
  std::string names;

  static RunningState Of(const Program& p) {
    std::string names;
    for (int n = 1; n < p.memories.count; ++n) names += p.memories.entries[n].fields[MemoryField::kName] + ";";
    return {p.live, p.live.sideband_sign, p.vfos.a, p.vfos.b, p.vfos.active,
            p.memories.count, p.memories.pointer, names};
  }
  bool operator==(const RunningState&) const = default;
};

struct FaultyRig {
  FaultyRig() {
    files.PutFile(kCurrent, kOldFile);
    files.PutFile(kBackup, kOldBackup);
    ReadSettingsFile(program);
    program.live.frequency = 9.58f;
    StoreIntoActiveVfo(program.live, program.vfos);
  }

  // The file this run writes, as a save without faults writes it.
  static std::string NewFile() {
    FaultyRig clean;
    clean.Save();
    return *clean.files.Contents(kCurrent);
  }

  // The save; the failure it reports, if any.
  std::optional<SettingsNotSaved> Save() {
    try {
      SaveSettingsFile(program);
    } catch (const SettingsNotSaved& failure) {
      return failure;
    }
    return std::nullopt;
  }

  bool OnlyTheTwoFiles() const {
    return files.entries().size() == 2 && files.entries().count(kCurrent) == 1 &&
           files.entries().count(kBackup) == 1;
  }

  FakeClock clock;
  ScriptedTerminal terminal{clock};
  Console console{terminal, clock};
  FaultyFileSystem files;
  sim::InProcessPort port{clock};
  Program program{console, port, files, "sim-port", "dir"};
};

}  // namespace korvanta::testing
