// The one read of a schedule file: what is refused before any byte is read
// (a device, a FIFO, a directory, a file past 64 MB), and the file read
// again when it changes on disk, told once when it cannot be.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/schedule_file.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

using testing::TempDir;

const std::string kLine = "7490;1600-0400;;USA;WBCQ The Planet;E;NAm;q;2;;[0626]\r\n";

TEST(ScheduleFile, WhatIsRefusedAndWhy) {
  TempDir dir;
  dir.Write("season.csv", kLine);
  dir.MakeFifo("fifo");
  std::filesystem::create_directory(dir.path() / "folder");
  {
    // Sparse: 64 MB and one byte, without writing them.
    const std::string big = (dir.path() / "big.csv").string();
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 64 * 1024 * 1024 + 1), 0);
    ::close(fd);
  }
  struct Case {
    std::string path;
    const char* reason;  // nullptr: read
  } cases[] = {
      {(dir.path() / "season.csv").string(), nullptr},
      {"/dev/zero", "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {(dir.path() / "fifo").string(), "it is not a regular file"},
      {(dir.path() / "folder").string(), "it is not a regular file"},
      {(dir.path() / "big.csv").string(), "it is larger than 64 MB"},
      {(dir.path() / "missing.csv").string(), "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ScheduleRead read = ReadScheduleBytes(c.path);
    if (c.reason == nullptr) {
      ASSERT_TRUE(read.file.has_value()) << read.reason;
      EXPECT_EQ(read.file->bytes, kLine);
      continue;
    }
    EXPECT_FALSE(read.file.has_value());
    EXPECT_EQ(read.reason, c.reason);
  }
  try {
    ReadScheduleBytesOrThrow("/dev/zero");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "cannot read the schedule /dev/zero: it is not a regular file");
  }
}

TEST(ScheduleFile, ReadAgainWhenTheFileChanges) {
  TempDir dir;
  dir.Write("season.csv", kLine);
  const std::string path = (dir.path() / "season.csv").string();
  ScheduleFile file(path);
  const Schedule* const held = &file.schedule();
  ASSERT_EQ(file.schedule().entries.size(), 1u);
  EXPECT_EQ(file.Refresh(100000), std::nullopt);  // the file as read
  // A new season put in place by a rename, as a download would.
  dir.Write("next.csv", kLine + kLine + "not a line\r\n");
  std::filesystem::rename(dir.path() / "next.csv", path);
  // Not looked at again within two seconds of the last look.
  EXPECT_EQ(file.Refresh(101000), std::nullopt);
  EXPECT_EQ(file.Refresh(102000), " Schedule reloaded: 2 lines read, 1 not read (line 3).");
  EXPECT_EQ(&file.schedule(), held);
  EXPECT_EQ(file.schedule().entries.size(), 2u);
  EXPECT_EQ(file.Refresh(104000), std::nullopt);
  // Removed: nothing to tell yet; a FIFO in its place: told once, the
  // schedule kept.
  std::filesystem::remove(path);
  EXPECT_EQ(file.Refresh(106000), std::nullopt);
  dir.MakeFifo("season.csv");
  EXPECT_EQ(file.Refresh(108000), " Schedule not reloaded: it is not a regular file.");
  EXPECT_EQ(file.Refresh(110000), std::nullopt);
  EXPECT_EQ(file.schedule().entries.size(), 2u);
  // A plain file again, then written over in place (the same inode).
  std::filesystem::remove(path);
  dir.Write("season.csv", kLine);
  EXPECT_EQ(file.Refresh(112000), " Schedule reloaded: 1 line read.");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << kLine << kLine << kLine;
  EXPECT_EQ(file.Refresh(114000), " Schedule reloaded: 3 lines read.");
}

}  // namespace
}  // namespace korvanta
