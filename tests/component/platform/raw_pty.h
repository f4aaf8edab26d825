#pragma once
// The receiver's end of a serial line for the port tests: a pty master, raw,
// with a symlink to its slave in a temporary directory, and a lock directory
// of the test's own.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/run_time_error.h"
#include "platform/serial/termios_serial_line.h"
#include "platform/wait/poller.h"
#include "temp_dir.h"

namespace korvanta {

class RawPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenRawPty());
    link_ = dir_.path() / "korvanta-serial";
    std::filesystem::create_symlink(slave_path_, link_);
    std::filesystem::create_directory(locks_);
  }
  // A new pty, its master raw at once (a fresh pty is cooked).
  void OpenRawPty() {
    char name[256];
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    termios tio{};
    tcgetattr(master_, &tio);
    cfmakeraw(&tio);
    tcsetattr(master_, TCSANOW, &tio);
    slave_path_ = name;
  }
  void TearDown() override {
    port_.Close();
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  // Closes the test's own slave descriptor, so only the port holds it.
  void DropOwnSlave() {
    close(slave_);
    slave_ = -1;
  }
  void MasterWrite(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string MasterRead(std::size_t count) {
    std::string got;
    char buf[512];
    while (got.size() < count) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
  // The lock file a port makes for this line: LCK..pts_N.
  std::filesystem::path LockFileOfLine() const {
    return locks_ / ("LCK.." + slave_path_.substr(5, 3) + "_" + slave_path_.substr(9));
  }

  // The lock file named for the link's whole path, which no other path
  // shares: the temporary directory's name has only letters, digits and
  // "-", so each "/" becomes "_" and nothing else changes.
  std::filesystem::path LockFileOfWholeLink() const {
    std::string name = "LCK.." + link_.string();
    for (char& c : name) c = c == '/' ? '_' : c;
    return locks_ / name;
  }

  testing::TempDir dir_;
  std::filesystem::path locks_ = dir_.path() / "lock";
  int master_ = -1, slave_ = -1;
  std::string slave_path_;  // /dev/pts/N
  std::filesystem::path link_;
  Poller poller_;  // before the line, which waits through it
  TermiosSerialLine port_{poller_, locks_.string()};
};

// The error number `f` throws, 0 when it throws nothing; `cause` gets the text.
inline int ErrorOf(const std::function<void()>& f, std::string* cause = nullptr) {
  try {
    f();
  } catch (const RunTimeError& e) {
    if (cause) *cause = e.what();
    return e.number();
  }
  return 0;
}

// How many of this process's descriptors are open on the tty `fd` is open on.
int DescriptorsOnSameTty(int fd);

}  // namespace korvanta
