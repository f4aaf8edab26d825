// What others may leave in the settings directory: links, FIFOs, devices,
// unreadable files and the temporaries of a killed save. No save follows a
// link or opens a special file, and no read blocks.
#include <filesystem>
#include <fstream>

#include "panel/settings_file_commands.h"
#include "state_fixture.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

using SettingsObstacle = StateTest;

const std::string kOldFile = "14.2,\"A\",10,30,49,33000,\"USB\",12,0,\"FAST\",51,.001,-.00007\r\n"
                             "7.05,\"B\",5,20,51,34000,\"CW\",27,600,\"SLOW\",49,.0001,0\r\n";
const std::string kVictim = "another user's file\n";

enum class Planted { kLeftover, kLink, kDanglingLink, kFifo };

struct PlantedCase {
  const char* what;
  Planted planted;
};

// At either temporary name: whatever stands there goes, the link's target
// stays as it was, and both settings files end as regular files.
TEST_F(SettingsObstacle, NothingAtATemporaryNameIsFollowedOpenedOrLeftBehind) {
  const PlantedCase cases[] = {{"leftover of a killed save", Planted::kLeftover},
                               {"symlink to another file", Planted::kLink},
                               {"dangling symlink", Planted::kDanglingLink},
                               {"FIFO", Planted::kFifo}};
  TempDir elsewhere;
  const fs::path victim = elsewhere.path() / "victim";
  for (const char* name : {"KORVAHST.DAT.tmp", "KORVABAK.DAT.tmp"}) {
    for (const PlantedCase& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      for (const std::string& f : Files()) fs::remove(rig.dir.path() / f);
      elsewhere.Write("victim", kVictim);
      rig.dir.Write("KORVAHST.DAT", kOldFile);
      rig.dir.Write("KORVABAK.DAT", "an older backup\r\n");
      const fs::path at = rig.dir.path() / name;
      switch (c.planted) {
        case Planted::kLeftover: rig.dir.Write(name, "1.39,\"A\",0,4"); break;
        case Planted::kLink: fs::create_symlink(victim, at); break;
        case Planted::kDanglingLink: fs::create_symlink(elsewhere.path() / "none", at); break;
        case Planted::kFifo: rig.dir.MakeFifo(name); break;
      }
      ReadSettingsFile(rig.program);
      rig.program.live.frequency = 3.3f;
      StoreIntoActiveVfo(rig.program.live, rig.program.vfos);

      ASSERT_TRUE(QuitEnds());  // a FIFO opened for writing would block here
      EXPECT_EQ(elsewhere.Read("victim"), kVictim);
      EXPECT_FALSE(fs::exists(elsewhere.path() / "none"));
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(rig.dir.path() / "KORVAHST.DAT")));
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(rig.dir.path() / "KORVABAK.DAT")));
      EXPECT_EQ(rig.dir.Read("KORVABAK.DAT"), kOldFile);
      EXPECT_EQ(rig.dir.Read("KORVAHST.DAT").substr(0, 8), "3.3,\"A\",");
      EXPECT_EQ(Files(), (std::set<std::string>{"KORVAHST.DAT", "KORVABAK.DAT"}));
    }
  }
}

// Only a regular file (or a link to one) is read; anything else is the file
// that cannot be read, with its message and the defaults.
TEST_F(SettingsObstacle, ASpecialFileAtTheSettingsNameIsUnreadableAndNeverBlocks) {
  enum class Kind { kFifo, kDevice, kDirectory };
  const std::pair<const char*, Kind> cases[] = {
      {"FIFO without a writer", Kind::kFifo},
      {"link to /dev/null", Kind::kDevice},
      {"directory", Kind::kDirectory}};
  for (const auto& [what, kind] : cases) {
    SCOPED_TRACE(what);
    const fs::path at = rig.dir.path() / "KORVAHST.DAT";
    fs::remove_all(at);
    switch (kind) {
      case Kind::kFifo: rig.dir.MakeFifo("KORVAHST.DAT"); break;  // an open would wait here
      case Kind::kDevice: fs::create_symlink("/dev/null", at); break;
      case Kind::kDirectory: fs::create_directory(at); break;
    }
    rig.console.ClearScreen();
    rig.program.live = LiveSettings{};
    rig.program.live.tag = " ";
    rig.program.vfos = VfoBank{};
    ReadSettingsFile(rig.program);
    EXPECT_EQ(rig.Trimmed(2), " Not able to read history file.");
    EXPECT_FALSE(rig.program.settings_file_found);
    EXPECT_FLOAT_EQ(rig.program.vfos.a.frequency, 1.39f);
    EXPECT_FLOAT_EQ(rig.program.vfos.b.frequency, 1.39f);
  }
}

TEST_F(SettingsObstacle, ALinkToARegularFileIsRead) {
  TempDir elsewhere;
  elsewhere.Write("kept", kOldFile);
  fs::create_symlink(elsewhere.path() / "kept", rig.dir.path() / "KORVAHST.DAT");
  ReadSettingsFile(rig.program);
  EXPECT_EQ(rig.Trimmed(2), "");
  EXPECT_FLOAT_EQ(rig.program.vfos.a.frequency, 14.2f);
  EXPECT_FLOAT_EQ(rig.program.vfos.b.frequency, 7.05f);
}

// The backup is a second name for the current file, as a rename would give
// it: no read permission is needed, and the session is saved.
TEST_F(SettingsObstacle, AnUnreadableSettingsFileIsSavedWithTheOldOneAsTheBackup) {
  const fs::path current = rig.dir.path() / "KORVAHST.DAT";
  rig.dir.Write("KORVAHST.DAT", kOldFile);
  fs::permissions(current, fs::perms::none);
  if (std::ifstream(current).is_open()) {
    GTEST_SKIP() << "mode 000 does not keep this user (root) from reading the file";
  }
  ReadSettingsFile(rig.program);
  EXPECT_EQ(rig.Trimmed(2), " Not able to read history file.");
  rig.program.live.frequency = 3.3f;
  StoreIntoActiveVfo(rig.program.live, rig.program.vfos);
  ASSERT_TRUE(QuitEnds());
  EXPECT_EQ(rig.dir.Read("KORVAHST.DAT").substr(0, 8), "3.3,\"A\",");
  const fs::path backup = rig.dir.path() / "KORVABAK.DAT";
  EXPECT_EQ(fs::status(backup).permissions() & fs::perms::all, fs::perms::none);
  fs::permissions(backup, fs::perms::owner_read);
  EXPECT_EQ(rig.dir.Read("KORVABAK.DAT"), kOldFile);
  EXPECT_EQ(Files(), (std::set<std::string>{"KORVAHST.DAT", "KORVABAK.DAT"}));
}

}  // namespace
}  // namespace korvanta::testing
