// The POSIX file operations in a temporary directory: new files are made
// new (never through a link or into a FIFO), hard links name the entry
// itself, and only regular files are read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/files/posix_file_errors.h"
#include "platform/files/posix_file_system.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// GoogleTest builds a new fixture for each test, so each starts with its own temporary directory
// and an empty reason.
class PosixFiles : public ::testing::Test {
 protected:
  std::string At(const std::string& name) const { return (dir.path() / name).string(); }
  // The error number of a failing operation, 0 when it went through.
  template <typename Operation>
  int ErrorOf(Operation operation) {
    // Only a FileError is turned into a number; any other exception leaves the helper and fails
    // the test. The reason is written on failure alone, so after a success it still holds the text
    // of an earlier error.
    try {
      operation();
    } catch (const FileError& error) {
      reason = error.reason();
      return error.number();
    }
    return 0;
  }

  TempDir dir;
  PosixFileSystem files;
  std::string reason;
};

TEST_F(PosixFiles, ANewFileGetsTheUsualModeLessTheUmask) {
  // The expected modes are 0666 & ~022 = 0644, 0666 & ~077 = 0600 and 0666 with no mask. The last
  // shows that the mode is asked for in full and narrowed by the umask.
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    // The umask belongs to the whole process, so it is put back before the assertions: a failing
    // ASSERT returns at once and would leave it changed for later tests.
    const mode_t previous = ::umask(mask);
    // CreateDurably refuses a name that is taken, so the file of the round before has to go first.
    // In the first round there is none, which fs::remove accepts.
    fs::remove(At("new"));
    files.CreateDurably(At("new"), "bytes");
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat(At("new").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    EXPECT_EQ(dir.Read("new"), "bytes");
  }
}

TEST_F(PosixFiles, CreatingOverAnythingFailsAndLeavesItAlone) {
  dir.Write("target", "kept");
  fs::create_symlink(dir.path() / "target", dir.path() / "link");
  // A create that followed this link would make the file "missing", which is why its absence is
  // checked at the end.
  fs::create_symlink(dir.path() / "missing", dir.path() / "dangling");
  // Opening a FIFO for writing waits for a reader, so a create that did so would hang here instead
  // of failing.
  dir.MakeFifo("fifo");
  dir.Write("file", "old");
  for (const char* name : {"link", "dangling", "fifo", "file"}) {
    EXPECT_EQ(ErrorOf([&] { files.CreateDurably(At(name), "new"); }), 57) << name;
    EXPECT_EQ(reason, "file exists") << name;
  }
  EXPECT_EQ(dir.Read("target"), "kept");
  EXPECT_EQ(dir.Read("file"), "old");
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
}

TEST_F(PosixFiles, AHardLinkNamesTheEntryItselfNotALinksTarget) {
  dir.Write("file", "contents");
  ASSERT_TRUE(files.HardLink(At("file"), At("second")));
  // Equivalent means the same device and inode, so this tells a true second name from a copy with
  // the same contents.
  EXPECT_TRUE(fs::equivalent(dir.path() / "file", dir.path() / "second"));
  fs::create_symlink(dir.path() / "file", dir.path() / "link");
  // Had the call followed the link, link2 would be another name of the regular file and the
  // symlink check below would fail.
  ASSERT_TRUE(files.HardLink(At("link"), At("link2")));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link2"));
  EXPECT_EQ(ErrorOf([&] { files.HardLink(At("file"), At("second")); }), 57);
  EXPECT_EQ(reason, "file exists");
}

TEST_F(PosixFiles, OnlyARegularFileOrALinkToOneIsRead) {
  dir.Write("file", "contents");
  fs::create_symlink(dir.path() / "file", dir.path() / "link");
  fs::create_symlink("/dev/zero", dir.path() / "device");  // endless if read
  dir.MakeFifo("fifo");                                     // blocks if opened
  fs::create_directory(dir.path() / "directory");
  EXPECT_EQ(files.ReadRegularFile(At("file")), "contents");
  EXPECT_EQ(files.ReadRegularFile(At("link")), "contents");
  // Each of these gives nullopt rather than an exception, the missing file included, so a caller
  // can't tell from the result why nothing was read.
  for (const char* name : {"device", "fifo", "directory", "missing"}) {
    EXPECT_EQ(files.ReadRegularFile(At(name)), std::nullopt) << name;
  }
}

TEST_F(PosixFiles, RemoveTakesALinkAndLeavesItsTarget) {
  dir.Write("target", "kept");
  fs::create_symlink(dir.path() / "target", dir.path() / "link");
  files.Remove(At("link"));
  // Removing what isn't there is no error: the call stands outside ErrorOf, so an exception would
  // fail the test.
  files.Remove(At("missing"));
  // The status of the link itself is asked for, because fs::exists on the path would follow a link
  // to its target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "link")));
  EXPECT_EQ(dir.Read("target"), "kept");
  EXPECT_TRUE(files.Exists(At("target")));
}

// Uses lstat, so a link would show its own mode and not its target's. The mask 07777 keeps the
// setuid, setgid and sticky bits, so a comparison with 0700 also says that none of them is set.
mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST_F(PosixFiles, MakeDirectoriesMakesEachMissingFolderForTheUserAlone) {
  const mode_t previous = ::umask(0);  // the mode asked for, not the umask, keeps others out
  files.MakeDirectories(At("home/.local/share/korvanta"));
  ::umask(previous);
  for (const char* folder : {"home", "home/.local", "home/.local/share", "home/.local/share/korvanta"}) {
    EXPECT_TRUE(fs::is_directory(dir.path() / folder)) << folder;
    EXPECT_EQ(ModeOf(dir.path() / folder), 0700u) << folder;
  }
  // Made already, and a trailing slash: nothing changes.
  fs::permissions(dir.path() / "home", fs::perms(0750));
  // The 0750 set just before differs from the 0700 given to new folders, so a call that reset the
  // mode of an existing one would show.
  files.MakeDirectories(At("home/.local/share/korvanta/"));
  EXPECT_EQ(ModeOf(dir.path() / "home"), 0750u);
}

TEST_F(PosixFiles, MakeDirectoriesFollowsALinkAboveButNeverAtTheDirectoryItself) {
  fs::create_directory(dir.path() / "elsewhere");
  fs::create_symlink(dir.path() / "elsewhere", dir.path() / "above");
  // Here the link is a parent and the folder is made behind it; below, the link is the last part
  // of the path and is refused, whether or not its target exists.
  files.MakeDirectories(At("above/korvanta"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "elsewhere/korvanta"));

  fs::create_directory(dir.path() / "theirs");
  fs::create_symlink(dir.path() / "theirs", dir.path() / "to-directory");
  fs::create_symlink(dir.path() / "missing", dir.path() / "dangling");
  dir.Write("file", "");
  for (const char* name : {"to-directory", "dangling"}) {
    EXPECT_EQ(ErrorOf([&] { files.MakeDirectories(At(name)); }), 75) << name;
    EXPECT_EQ(reason, "directory is a link") << name;
  }
  // A plain file in the way gives a different number and reason from a link, so the two refusals
  // can be told apart.
  EXPECT_EQ(ErrorOf([&] { files.MakeDirectories(At("file")); }), 57);
  EXPECT_EQ(reason, "not a directory");
  EXPECT_FALSE(fs::exists(dir.path() / "missing")) << "a dangling link's target was made";
}

// Lack of space or quota gives 61, refused access or a read-only file system 75, and the rest 57.
// Whether hard links are unavailable is a separate question: EPERM and EACCES share 75, yet only
// EPERM counts as such, and EEXIST does not, since it just means that the name is taken.
TEST(PosixFileErrors, NumbersReasonsAndFileSystemsWithoutHardLinks) {
  const struct {
    int error;
    int number;
    const char* reason;
    bool no_hard_links;
  } cases[] = {
      {ENOSPC, 61, "no space left on device", false},
      {EDQUOT, 61, "disk quota exceeded", false},
      {EACCES, 75, "permission denied", false},
      {EROFS, 75, "read-only file system", false},
      {EPERM, 75, "operation not permitted", true},
      {EXDEV, 57, "invalid cross-device link", true},
      {ENOTSUP, 57, "operation not supported", true},
      {EMLINK, 57, "too many links", true},
      {EEXIST, 57, "file exists", false},
      {EIO, 57, "input/output error", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(FileErrorNumber(c.error)), c.number) << c.error;
    EXPECT_EQ(FileErrorReason(c.error), c.reason) << c.error;
    EXPECT_EQ(NoHardLinks(c.error), c.no_hard_links) << c.error;
  }
}

}  // namespace
}  // namespace korvanta

namespace korvanta {
namespace {

// What tells a re-plugged adapter from the one opened: the entry at the
// path, made anew or leading elsewhere, never looks as it did.
TEST(PosixFileIdentity, AnEntryMadeAnewOrLeadingElsewhereIsAnotherOne) {
  testing::TempDir dir;
  PosixFileSystem files;
  const std::string link = (dir.path() / "korvanta-serial").string();
  dir.Write("first", "");
  dir.Write("second", "");
  // A path with no entry has the empty identity, so it differs from that of any entry found later
  // in this test.
  EXPECT_EQ(files.Identity(link), "");
  fs::create_symlink(dir.path() / "first", link);
  const std::string opened = files.Identity(link);
  EXPECT_NE(opened, "");
  EXPECT_EQ(files.Identity(link), opened);  // the same entry, looked at again
  struct Change {
    const char* what;
    // The lambdas below capture nothing, which lets them convert to plain function pointers; the
    // paths come in as arguments.
    void (*make)(const fs::path& dir, const std::string& link);
  };
  const Change changes[] = {
      // Each new entry is made beside the old one, then put in its place:
      // two entries at once never share an inode number, while a number
      // freed a moment ago may come back within the same clock tick.
      {"the link made anew to the same target",
       [](const fs::path& d, const std::string& l) {
         fs::create_symlink(d / "first", l + ".new");
         fs::rename(l + ".new", l);
       }},
      {"the link swapped for one to another target",
       [](const fs::path& d, const std::string& l) {
         fs::create_symlink(d / "second", l + ".new");
         fs::rename(l + ".new", l);
       }},
      {"the target made anew behind the same link",
       [](const fs::path& d, const std::string&) {
         // The temporary stream is closed at the end of this statement, so the new, empty file is
         // complete before the rename puts it in place.
         std::ofstream(d / "first.new") << "";
         fs::rename(d / "first.new", d / "first");
       }},
  };
  // The first change keeps the target and the last keeps the link, so the identity has to cover
  // both the entry at the path and what it leads to.
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Starts each round from a link to "first", as the change before may have left it leading to
    // "second".
    fs::remove(link);
    fs::create_symlink(dir.path() / "first", link);
    const std::string before = files.Identity(link);
    change.make(dir.path(), link);
    EXPECT_NE(files.Identity(link), before);
  }
  fs::remove(link);
  EXPECT_EQ(files.Identity(link), "");
}

}  // namespace
}  // namespace korvanta
