#pragma once
// A program in a temporary directory, driven a command at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "panel/command_loop.h"
#include "panel/key_table.h"
#include "state/memory_bank.h"
#include "state/tables.h"
#include "test_rig.h"

namespace korvanta::testing {

inline const std::string kExampleFile =
    "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";

// Row text placed at 1-based columns, trailing blanks removed: the expected
// rows are written down as the columns the layout gives.
inline std::string At(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string row(80, ' ');
  for (const auto& [column, text] : pieces) row.replace(column - 1, text.size(), text);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

class StateTest : public ::testing::Test {
 protected:
  StateTest() : rig(Silent()) {}

  static sim::DeviceOptions Silent() {
    sim::DeviceOptions o;
    o.silent = true;
    return o;
  }

  // The state the command loop keeps: the defaults in both VFOs, A active.
  void StartWithDefaults() {
    ApplyDefaultSettings(rig.program.live);
    rig.program.live.tag = "A";
    StoreIntoVfoB(rig.program.live, rig.program.vfos);
    StoreIntoVfoA(rig.program.live, rig.program.vfos);
  }

  // A memory as the bank holds it, stored from a copy of the live settings.
  void AddStored(const std::string& name, float frequency, const char* mark = " ") {
    MemoryBank& bank = rig.program.memories;
    ReceiverSettings s = rig.program.live;
    s.tag = name;
    s.frequency = frequency;
    bank.pointer = bank.count;
    StoreEntry(bank, bank.count++, s, mark);
  }

  // Runs the Quit key's command; true when it ends the run.
  bool QuitEnds() { return FindCommand("Q")->run(rig.program) == LoopStep::kQuit; }

  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(rig.dir.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  TestRig rig;
};

}  // namespace korvanta::testing
