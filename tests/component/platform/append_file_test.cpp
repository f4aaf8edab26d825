// The log file on real files and pipes: a FIFO whose reader stops reading
// drops whole lines and never waits; a file moved away or removed is
// noticed and its name opened again; what cannot be a log is refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files/posix_append_file.h"
#include "seams/file_system.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

namespace fs = std::filesystem;

std::string Drain(int fd) {
  std::string got;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  return got;
}

TEST(PosixAppendFile, AFifoWhoseReaderStopsDropsWholeLinesAndNeverWaits) {
  testing::TempDir dir;
  dir.MakeFifo("s.csv");
  const std::string path = (dir.path() / "s.csv").string();
  // A reader that opened the FIFO and then reads nothing.
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PosixAppendFile log(path);
  const std::string line = std::string(99, 'x') + "\n";  // 100 bytes
  int taken = 0;
  int dropped = 0;
  // A pipe holds 64 KiB by default: the appends past it come back at once.
  for (int i = 0; i < 2000; ++i) (log.TryAppend(line) ? taken : dropped)++;
  EXPECT_GT(taken, 0);
  EXPECT_GT(dropped, 0);
  EXPECT_THROW(log.Append(line), FileError);  // the all-or-nothing form refuses
  EXPECT_EQ(log.FollowName(), NameCheck::kSameFile);
  // What the reader finds is whole lines only, and lines again once it reads.
  std::string got = Drain(reader);
  EXPECT_EQ(got.size() % 100, 0u);
  EXPECT_EQ(got.size(), static_cast<std::size_t>(taken) * 100);
  EXPECT_TRUE(log.TryAppend("after\n"));
  got = Drain(reader);
  EXPECT_EQ(got, "after\n");
  ::close(reader);
  // The reader gone: the write fails, with SIGPIPE ignored as every program
  // here ignores it.
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &before);
  EXPECT_THROW(log.TryAppend("gone\n"), FileError);
  ::sigaction(SIGPIPE, &before, nullptr);
}

TEST(PosixAppendFile, AMovedOrRemovedFileIsNoticedAndItsNameOpenedAgain) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "s.csv";
  PosixAppendFile log(path.string());
  EXPECT_TRUE(log.was_empty());
  log.Append("one\n");
  EXPECT_EQ(log.FollowName(), NameCheck::kSameFile);

  struct Case {
    const char* what;
    void (*change)(const fs::path&);
    NameCheck found;
  };
  const Case cases[] = {
      {"mv s.csv s.csv.1; : > s.csv",
       [](const fs::path& p) {
         fs::rename(p, p.string() + ".1");
         std::FILE* f = std::fopen(p.c_str(), "w");
         std::fclose(f);
       },
       NameCheck::kReopenedEmpty},
      {"rm s.csv", [](const fs::path& p) { fs::remove(p); }, NameCheck::kReopenedEmpty},
      {"mv s.csv.1 s.csv (a file with lines)",
       [](const fs::path& p) { fs::rename(p.string() + ".1", p); }, NameCheck::kReopened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(path);
    EXPECT_EQ(log.FollowName(), c.found);
    EXPECT_EQ(log.was_empty(), c.found == NameCheck::kReopenedEmpty);
    log.Append(std::string(c.what) + "\n");
    EXPECT_EQ(log.FollowName(), NameCheck::kSameFile);
  }
  // The first file came back at the name and got the last line; the second
  // (begun after the move) was removed with its line.
  EXPECT_EQ(dir.Read("s.csv"), "one\nmv s.csv.1 s.csv (a file with lines)\n");
  EXPECT_FALSE(dir.Exists("s.csv.1"));
}

TEST(PosixAppendFile, WhatCannotBeALogIsRefusedAtOnce) {
  testing::TempDir dir;
  dir.MakeFifo("unread");
  fs::create_directory(dir.path() / "folder");
  fs::create_symlink(dir.path() / "elsewhere", dir.path() / "link");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (dir.path() / "sock").string();
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(sock, 1), 0);
  for (const char* name : {"unread", "folder", "link", "sock"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(PosixAppendFile((dir.path() / name).string()), FileError);
  }
  ::close(sock);
  EXPECT_FALSE(dir.Exists("elsewhere"));
}

}  // namespace
}  // namespace korvanta
