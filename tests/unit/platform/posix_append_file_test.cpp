// The signal log's file: appended to, made 0644 less the umask, never
// through a planted link, and a full device fails as disk full.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/posix_append_file.h"
#include "seams/file_system.h"
#include "temp_dir.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

TEST(PosixAppendFile, MadeWhenMissingAppendedToWhenThere) {
  TempDir dir;
  const std::string path = (dir.path() / "signal.csv").string();
  // A fixed umask keeps the expected mode independent of the one the tests are run with.
  const mode_t old_mask = ::umask(022);
  {
    // The inner block closes the file, so the second opening below starts from what is on disk.
    PosixAppendFile file(path);
    EXPECT_TRUE(file.was_empty());
    file.Append("header\n");
    file.Append("line 1\n");
  }
  ::umask(old_mask);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  PosixAppendFile again(path);
  // This is how a caller can tell whether a header is still due.
  EXPECT_FALSE(again.was_empty());
  again.Append("line 2\n");
  EXPECT_EQ(dir.Read("signal.csv"), "header\nline 1\nline 2\n");
}

TEST(PosixAppendFile, APlantedLinkIsRefusedAndItsTargetLeftAlone) {
  TempDir dir;
  dir.Write("precious", "keep me\n");
  fs::create_symlink(dir.path() / "precious", dir.path() / "signal.csv");
  try {
    PosixAppendFile file((dir.path() / "signal.csv").string());
    FAIL() << "a link was followed";
  } catch (const FileError& error) {
    EXPECT_EQ(error.number(), 75);
    EXPECT_NE(std::string(error.what()).find("symbolic link"), std::string::npos) << error.what();
  }
  EXPECT_EQ(dir.Read("precious"), "keep me\n");
}

TEST(PosixAppendFile, AFifoWithoutAReaderAndADirectoryFailAtOnce) {
  TempDir dir;
  dir.MakeFifo("fifo");
  // A plain open of a FIFO for writing waits until a reader comes, so a blocking open would hang
  // the test here instead of failing it.
  EXPECT_THROW(PosixAppendFile((dir.path() / "fifo").string()), FileError);
  EXPECT_THROW(PosixAppendFile(dir.path().string()), FileError);
}

TEST(PosixAppendFile, AFullDeviceIsDiskFull) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full on this machine";
  // The device opens normally and refuses only the write, so the error has to come out of Append
  // itself. If the line were kept in a buffer until the file closed, the FAIL below would be
  // reached.
  PosixAppendFile full("/dev/full");
  try {
    full.Append("a line\n");
    FAIL() << "a write to /dev/full succeeded";
  } catch (const FileError& error) {
    EXPECT_EQ(error.number(), 61);
    EXPECT_EQ(error.reason(), "no space left on device");
  }
}

}  // namespace
}  // namespace korvanta::testing
