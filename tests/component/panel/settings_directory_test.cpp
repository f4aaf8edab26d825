// The user's data directory as the settings directory: made by the first
// save for the user alone, never through a link planted at its name.
#include <sys/stat.h>

#include <filesystem>

#include "panel/settings_file_commands.h"
#include "state_fixture.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

// Points the program's settings directory two levels below a fresh temporary directory, where
// nothing exists yet, and lets the program make it. Each test reads first, then saves through the
// Quit command and looks at what stands at that name afterwards.
class DataDirectory : public StateTest {
 protected:
  DataDirectory() {
    rig.program.settings_dir = (rig.dir.path() / "share/korvanta").string();
    rig.program.make_settings_dir = true;
  }
  fs::path Dir() const { return rig.program.settings_dir; }
};

TEST_F(DataDirectory, TheFirstSaveMakesItForTheUserAlone) {
  ReadSettingsFile(rig.program);
  EXPECT_EQ(rig.Trimmed(2), " Not able to read history file.");
  EXPECT_FALSE(fs::exists(Dir())) << "made before the save";
  ASSERT_TRUE(QuitEnds());
  struct stat status {};
  // lstat reports on the name itself, so a symlink to a directory fails S_ISDIR here where stat
  // would let it pass.
  ASSERT_EQ(::lstat(Dir().c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(rig.dir.Read("share/korvanta/KORVAHST.DAT"), kExampleFile);
}

TEST_F(DataDirectory, ALinkPlantedAtItsNameIsNotFollowedAndTheSaveIsTold) {
  TempDir elsewhere;
  fs::create_directories(Dir().parent_path());
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling ? "dangling link" : "link to a directory");
    // Removes the link of the round before, not its target; in the first round nothing is there,
    // which is no error.
    fs::remove(Dir());
    fs::create_symlink(elsewhere.path() / (dangling ? "none" : ""), Dir());
    ReadSettingsFile(rig.program);
    try {
      QuitEnds();
      ADD_FAILURE() << "saved";
    } catch (const SettingsNotSaved& failure) {
      ShowSaveFailure(rig.program, failure);  // as the command loop does
    }
    EXPECT_EQ(rig.Trimmed(7),
              "  Settings not saved: directory is a link (error 75). Q tries again.");
    // Making the directory through the dangling link would create this entry.
    EXPECT_FALSE(fs::exists(elsewhere.path() / "none"));
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  }
}

}  // namespace
}  // namespace korvanta::testing
