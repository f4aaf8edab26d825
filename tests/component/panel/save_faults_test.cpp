// The save on a file system that fails on order: a full disk, refused
// renames, no hard links, and a stop after every single step of a save. Each
// leaves a complete settings file and backup, and the running state as it was.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "faulty_rig.h"

namespace korvanta::testing {
namespace {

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
      EXPECT_EQ(rig.files.Contents(kBackup), kOldFile) << "not the file the run started with";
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

}  // namespace
}  // namespace korvanta::testing
