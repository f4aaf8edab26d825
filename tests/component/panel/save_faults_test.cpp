// The save on a file system that fails on order: a full disk, refused
// renames, no hard links, and a stop after every single step of a save. Each
// leaves a complete settings file and backup, and the running state as it was.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "panel/command_loop.h"
#include "panel/program.h"
#include "panel/settings_file_commands.h"
#include "state/receiver_settings.h"
#include "fake_clock.h"
#include "faulty_file_system.h"
#include "in_process_port.h"
#include "scripted_terminal.h"

namespace korvanta::testing {
namespace {

const std::string kCurrent = "dir/KORVAHST.DAT";
const std::string kBackup = "dir/KORVABAK.DAT";
const std::string kOldFile = "14.2,\"A\",10,30,49,33000,\"USB\",12,0,\"FAST\",51,.001,-.00007\r\n"
                             "7.05,\"B\",5,20,51,34000,\"CW\",27,600,\"SLOW\",49,.0001,0\r\n";
const std::string kOldBackup = "an older backup\r\n";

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
    for (int n = 1; n < p.memories.count; ++n) names += p.memories.entries[n].fields[kName] + ";";
    return {p.live, p.live.sideband_sign, p.vfos.a, p.vfos.b, p.vfos.active,
            p.memories.count, p.memories.pointer, names};
  }
  bool operator==(const RunningState&) const = default;
};

// A program whose files are the fault-injecting fake, read from an old file
// and changed since, so that the new file differs from the old one.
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

struct Fault {
  const char* name;
  void (*arm)(FaultyFileSystem&);
  int number;
  const char* reason;
};

TEST(SaveFaults, DiskFullAndAccessDeniedLeaveEverythingAsItWas) {
  const Fault faults[] = {
      {"disk full", [](FaultyFileSystem& f) { f.FailWritesWithDiskFull(); }, 61, "disk full"},
      {"access denied", [](FaultyFileSystem& f) { f.FailRenamesWithAccessDenied(); }, 75,
       "permission denied"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    FaultyRig rig;
    const RunningState before = RunningState::Of(rig.program);
    fault.arm(rig.files);
    const std::optional<SettingsNotSaved> failure = rig.Save();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), fault.number);
    EXPECT_EQ(failure->reason(), fault.reason);
    EXPECT_EQ(rig.files.Contents(kCurrent), kOldFile);
    EXPECT_EQ(rig.files.Contents(kBackup), kOldBackup);
    EXPECT_TRUE(rig.OnlyTheTwoFiles()) << "a temporary was left";
    EXPECT_EQ(RunningState::Of(rig.program), before);
  }
}

// Every step of a save, with hard links and with the copy that stands in
// where there are none: a stop there leaves a complete file, old or new, and
// a complete backup; the next save cleans up and goes through.
TEST(SaveFaults, AStopAfterEachStepLeavesCompleteFilesAndTheNextSaveCompletes) {
  for (const bool hard_links : {true, false}) {
    SCOPED_TRACE(hard_links ? "hard links" : "no hard links");
    int steps = 0;
    {
      FaultyRig clean;
      if (!hard_links) clean.files.WithoutHardLinks();
      const int before = clean.files.operations();
      ASSERT_FALSE(clean.Save().has_value());
      steps = clean.files.operations() - before;
    }
    ASSERT_GE(steps, 6);
    const std::string new_file = FaultyRig::NewFile();
    for (int n = 0; n < steps; ++n) {
      SCOPED_TRACE("stopped after step " + std::to_string(n));
      FaultyRig rig;
      if (!hard_links) rig.files.WithoutHardLinks();
      const RunningState before = RunningState::Of(rig.program);
      rig.files.StopAfter(rig.files.operations() + n);
      const std::optional<SettingsNotSaved> failure = rig.Save();
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(failure->number(), 57);
      const std::optional<std::string> current = rig.files.Contents(kCurrent);
      const std::optional<std::string> backup = rig.files.Contents(kBackup);
      EXPECT_TRUE(current == kOldFile || current == new_file) << current.value_or("(none)");
      EXPECT_TRUE(backup == kOldBackup || backup == kOldFile) << backup.value_or("(none)");
      EXPECT_EQ(RunningState::Of(rig.program), before);

      rig.files.StopAfter(-1);
      ASSERT_FALSE(rig.Save().has_value());
      EXPECT_EQ(rig.files.Contents(kCurrent), new_file);
      EXPECT_EQ(rig.files.Contents(kBackup), kOldFile) << "the backup is the file of the run's start";
      EXPECT_TRUE(rig.OnlyTheTwoFiles()) << "a temporary was left";
    }
  }
}

TEST(SaveFaults, WithoutHardLinksTheBackupIsACopy) {
  FaultyRig rig;
  rig.files.WithoutHardLinks();
  ASSERT_FALSE(rig.Save().has_value());
  EXPECT_EQ(rig.files.Contents(kBackup), kOldFile);
  EXPECT_EQ(rig.files.Contents(kCurrent), FaultyRig::NewFile());
}

TEST(SaveFaults, WithoutHardLinksAnUnreadableFileStopsTheSaveBeforeAnythingChanges) {
  FaultyRig rig;
  rig.files.WithoutHardLinks();
  rig.files.PutFile(kCurrent, kOldFile, /*readable=*/false);
  const std::optional<SettingsNotSaved> failure = rig.Save();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->number(), 75);
  EXPECT_EQ(rig.files.entries().at(kCurrent).bytes, kOldFile);
  EXPECT_EQ(rig.files.Contents(kBackup), kOldBackup);
  EXPECT_TRUE(rig.OnlyTheTwoFiles());
}

// A zero step read from the file: the first full redraw with the receiver
// divides by zero, the fallback drops the receiver, and the general error
// handler is in force from then on.
const std::string kZeroStepFile = "14.2,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,0,0\r\n"
                                  "7.05,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,0,0\r\n";

struct QuitCase {
  const char* what;
  const std::string& file;
  bool receiver_known;
};

// The whole program: Q on a directory that refuses renames names the failure
// on the prompt row for the pause, the panel runs on in whatever error mode
// was in force (the receiver kept if it was known), and Q once the renames
// work saves and ends the run.
TEST(SaveFaults, AFailedQuitIsToldOnThePromptRowAndTheNextQSaves) {
  const QuitCase cases[] = {{"the fallback armed", kOldFile, true},
                            {"the general error handler in force", kZeroStepFile, false}};
  const std::string message = " Settings not saved: permission denied (error 75). Q tries again.";
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyRig rig;
    rig.files.PutFile(kCurrent, c.file);
    rig.terminal.set_end_when_exhausted(true);
    rig.files.FailRenamesWithAccessDenied();
    std::string row7;
    bool receiver_known = !c.receiver_known;
    rig.terminal.Key("F", 10000);  // after start-up
    rig.terminal.Type("9.58");
    rig.terminal.Key("q", 100);
    rig.terminal.Do([&] { row7 = rig.console.screen().RowText(7); }, 500);
    rig.terminal.Do([&] {
      receiver_known = rig.program.link.ReceiverKnown();
      rig.files.FailRenamesWithAccessDenied(false);
    }, 3000);
    rig.terminal.Key("Q", 100);
    const ProgramEnd end = RunProgram(rig.program);
    EXPECT_EQ(row7, " " + message + std::string(80 - 1 - message.size(), ' '));
    EXPECT_EQ(receiver_known, c.receiver_known);
    EXPECT_EQ(end.status, 0) << end.error_line;
    EXPECT_EQ(rig.files.Contents(kBackup), c.file);
    EXPECT_EQ(rig.files.Contents(kCurrent)->substr(0, 4), "9.58");  // maybe snapped to 1 kHz
  }
}

}  // namespace
}  // namespace korvanta::testing
