// The configuration file's dir on a real file system: made when missing,
// left alone when something stands there, refused naming the line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "app/config_directory.h"
#include "platform/files/posix_file_system.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConf = "/home/ham/.config/korvanta/korvanta.conf";

ConfigReading Reading(const std::string& text) { return ParseConfigText(text, kConf, "/home/ham"); }

// Permission bits without the file type. lstat does not follow a link, and a failed call gives 0,
// which cannot pass for 0700.
unsigned Mode(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(ConfigDirectory, AMissingDirIsMadeForTheUserAlone) {
  testing::TempDir top;
  PosixFileSystem files;
  // Neither level exists yet, so the parent has to be made too, and both modes are checked.
  const fs::path dir = top.path() / "radio/bank";
  const std::string problem =
      MakeConfigDirectory(files, kConf, Reading("port = /dev/ttyUSB0\ndir = " + dir.string() + "\n"));
  EXPECT_EQ(problem, "");
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(Mode(top.path() / "radio"), 0700u);
  EXPECT_EQ(Mode(dir), 0700u);
}

TEST(ConfigDirectory, WhatStandsAtTheNameIsLeftAsItIs) {
  testing::TempDir top;
  PosixFileSystem files;
  fs::create_directory(top.path() / "elsewhere");
  ::chmod((top.path() / "elsewhere").c_str(), 0755);
  fs::create_directory_symlink(top.path() / "elsewhere", top.path() / "radio");
  for (const char* name : {"elsewhere", "radio"}) {
    EXPECT_EQ(MakeConfigDirectory(files, kConf, Reading("dir = " + (top.path() / name).string())), "")
        << name;
  }
  // 0755 differs from the 0700 of a newly made directory, so a mode reset, directly or through the
  // link, would show here.
  EXPECT_EQ(Mode(top.path() / "elsewhere"), 0755u);
  EXPECT_TRUE(fs::is_symlink(top.path() / "radio"));
  // Without a dir line there is nothing to make, and that is no problem either.
  EXPECT_EQ(MakeConfigDirectory(files, kConf, Reading("port = /dev/ttyUSB0\n")), "");
}

TEST(ConfigDirectory, ADirThatCannotBeMadeIsRefusedNamingItsLine) {
  testing::TempDir top;
  PosixFileSystem files;
  // A plain file as the parent makes creation fail whatever rights the test runs with, root
  // included.
  top.Write("file", "not a folder");
  const std::string dir = (top.path() / "file/radio").string();
  EXPECT_EQ(MakeConfigDirectory(files, kConf, Reading("# mine\n\ndir = " + dir + "\n")),
            std::string(kConf) + ":3: dir " + dir + " cannot be made: not a directory");
}

}  // namespace
}  // namespace korvanta
