// Lock names of links: two links outside /dev with the same last part, on
// two devices, never keep each other out; on one device they do. A device's
// stable links (by-id, by-path) get minicom's names for them.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/serial/lock/lock_names.h"
#include "raw_pty.h"

namespace korvanta {
namespace {

namespace fs = std::filesystem;

// A child holding `path` through a port of its own until killed.
class OtherHolder {
 public:
  OtherHolder(const std::string& locks, const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Another program has none of the test's descriptors (its pty among
      // them) open.
      for (int fd = 3; fd < 256; ++fd) {
        if (fd != ready[1]) close(fd);
      }
      Poller poller;
      TermiosSerialLine port(poller, locks);
      try {
        port.Open(path);
      } catch (const RunTimeError&) {
        _exit(2);
      }
      const char byte = 'r';
      if (write(ready[1], &byte, 1) != 1) _exit(3);
      for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    opened_ = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~OtherHolder() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool opened() const { return opened_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool opened_ = false;
};

class LockLinkNames : public RawPty {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RawPty::SetUp());
    char name[256];
    ASSERT_EQ(openpty(&other_master_, &other_slave_, name, nullptr, nullptr), 0);
    other_path_ = name;
    fs::create_directories(dir_.path() / "rx1");
    fs::create_directories(dir_.path() / "x");
    fs::create_directories(dir_.path() / "y");
  }
  void TearDown() override {
    close(other_master_);
    close(other_slave_);
    RawPty::TearDown();
  }
  // "LCK.." and the path with each "/" as "_" (the temporary directory's
  // name needs no escapes).
  std::string WholePathLock(const fs::path& path) const {
    std::string name = "LCK.." + path.string();
    for (char& c : name) c = c == '/' ? '_' : c;
    return (locks_ / name).string();
  }
  int other_master_ = -1, other_slave_ = -1;
  std::string other_path_;
};

TEST_F(LockLinkNames, TheSameLastPartOnTwoDevicesKeepsNoneOut) {
  const fs::path mine = dir_.path() / "rx1/tty";
  const fs::path theirs = dir_.path() / "x/tty";
  fs::create_symlink(slave_path_, mine);
  fs::create_symlink(other_path_, theirs);
  OtherHolder other(locks_.string(), theirs.string());
  ASSERT_TRUE(other.opened());
  ASSERT_EQ(dir_.Read("lock/LCK..tty"), LockFileText(other.pid()));

  port_.Open(mine.string());
  EXPECT_TRUE(port_.IsOpen());
  EXPECT_EQ(port_.lock_files(), (std::vector<std::string>{WholePathLock(mine), LockFileOfLine().string()}));
  EXPECT_EQ(port_.lock_notices(),
            std::vector<std::string>{(locks_ / "LCK..tty").string() + " is held by process " +
                                     std::to_string(other.pid()) +
                                     " for another device of the same name: a program given that name does "
                                     "not see this one's lock"});
  port_.Close();
  EXPECT_EQ(dir_.Read("lock/LCK..tty"), LockFileText(other.pid()));  // the other's, untouched
}

TEST_F(LockLinkNames, TheSameLastPartOnOneDeviceIsRefused) {
  const fs::path first = dir_.path() / "x/tty";
  const fs::path second = dir_.path() / "y/tty";
  fs::create_symlink(slave_path_, first);
  fs::create_symlink(slave_path_, second);
  OtherHolder other(locks_.string(), first.string());
  ASSERT_TRUE(other.opened());
  std::string cause;
  EXPECT_EQ(ErrorOf([&] { port_.Open(second.string()); }, &cause),
            static_cast<int>(ErrorNumber::kDeviceUnavailable));
  EXPECT_EQ(cause, second.string() + " is in use by process " + std::to_string(other.pid()));
  EXPECT_FALSE(fs::exists(WholePathLock(second)));
}

TEST_F(LockLinkNames, EachStableLinkToTheDeviceGetsMinicomsNameForIt) {
  const fs::path links = dir_.path() / "serial";
  fs::create_directories(links / "by-id");
  fs::create_directories(links / "by-path");
  fs::create_symlink(slave_path_, links / "by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
  fs::create_symlink(slave_path_, links / "by-path/pci-0000:00:14.0-usb-0:2:1.0-port0");
  fs::create_symlink(other_path_, links / "by-id/usb-Other-if00-port0");  // another device's
  TermiosSerialLine port(poller_, locks_.string(), TermiosSerialLine::kWriteBoundMs, links.string());
  port.Open(slave_path_);
  // Outside /dev here, so minicom's names are the last parts.
  EXPECT_EQ(port.lock_files(),
            (std::vector<std::string>{LockFileOfLine().string(),
                                      (locks_ / "LCK..usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0").string(),
                                      (locks_ / "LCK..pci-0000:00:14.0-usb-0:2:1.0-port0").string()}));
  port.Close();
  EXPECT_TRUE(fs::is_empty(locks_));
}

}  // namespace
}  // namespace korvanta
