// The termios serial port on a real pseudo-terminal: line settings, byte
// transparency, counting, the vanished device and bounded waits.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "base/run_time_error.h"
#include "platform/termios_serial_port.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

// The receiver's end of the line: the pty master, raw.
class PtyLine : public ::testing::Test {
 protected:
  // The test keeps its own slave descriptor open beside the master, so the pair stays alive while
  // the port is closed. The symlink gives the port a second name for the same line, and the tests
  // open it through that.
  void SetUp() override {
    char name[256];
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    termios tio{};
    tcgetattr(master_, &tio);
    cfmakeraw(&tio);
    tcsetattr(master_, TCSANOW, &tio);
    slave_path_ = name;
    link_ = dir_.path() / "korvanta-serial";
    std::filesystem::create_symlink(slave_path_, link_);
  }
  // The port lets go first, then the master, then the slave. A test may already have closed any of
  // them, so Close must bear a second call and the descriptors are tested for -1.
  void TearDown() override {
    port_.Close();
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  // Setting -1 makes the second call from TearDown do nothing; a stale number could by then belong
  // to another open file.
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  // Closes the test's own slave descriptor, so only the port holds it.
  void DropOwnSlave() {
    close(slave_);
    slave_ = -1;
  }
  // One write must take all the bytes, so a short write counts as a failure. ASSERT_EQ leaves only
  // this helper, and the calling test runs on after it.
  void MasterWrite(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Each round waits up to 2 s for more input, and a timeout, error or end of file returns what
  // has come so far. A read may bring more than `count`, so comparing the result with the expected
  // text also shows surplus bytes that came with it.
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

  testing::TempDir dir_;
  int master_ = -1, slave_ = -1;
  std::string slave_path_;
  std::filesystem::path link_;
  TermiosSerialPort port_;
};

// Gives 0 when `f` throws nothing, and then leaves `cause` as it was. An exception of another type
// passes through and fails the test.
int ErrorOf(const std::function<void()>& f, std::string* cause = nullptr) {
  try {
    f();
  } catch (const RunTimeError& e) {
    if (cause) *cause = e.what();
    return e.number();
  }
  return 0;
}

std::string AllByteValues() {
  std::string s;
  // The counter is an int because a char could never reach 256 and the loop would not end. Byte 0
  // is part of the string, so its length is 256.
  for (int v = 0; v < 256; ++v) s += static_cast<char>(v);
  return s;
}

// Processor time of this process, user and system.
double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Seconds and microseconds are both brought to milliseconds: 1 s and 250000 us give 1250.
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

TEST_F(PtyLine, OpensThroughASymlinkAsRaw1200EightNoneOne) {
  port_.Open(link_.string());
  EXPECT_TRUE(port_.IsOpen());
  termios tio{};
  // On Linux the master of a pty reports the settings of its slave, so this shows what the port
  // set without touching the port's own descriptor.
  ASSERT_EQ(tcgetattr(master_, &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B1200));
  EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B1200));
  // CSIZE covers several bits, so the masked value is compared with CS8 and not just tested for
  // being set.
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  // ICANON would hold bytes back until a line end, ECHO would send them back to the receiver, and
  // ISIG would turn some byte values into signals.
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  // IXON would swallow the bytes 0x11 and 0x13, ICRNL would turn a carriage return into a line
  // feed, and ISTRIP would cut the top bit.
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  EXPECT_EQ(tio.c_cc[VMIN], 1);
  EXPECT_EQ(tio.c_cc[VTIME], 0);
}

TEST_F(PtyLine, EveryByteValuePassesUnchangedBothWays) {
  port_.Open(link_.string());
  const std::string all = AllByteValues();
  port_.Write(all);
  EXPECT_EQ(MasterRead(256), all);

  MasterWrite(all);
  ASSERT_TRUE(port_.WaitForBytes(255, 2000));
  EXPECT_EQ(port_.BytesWaiting(), 256u);
  EXPECT_EQ(port_.Read(256), all);
  EXPECT_EQ(port_.BytesWaiting(), 0u);
}

TEST_F(PtyLine, CountsAndReadsOnlyWhatWasAskedFor) {
  port_.Open(link_.string());
  EXPECT_EQ(port_.BytesWaiting(), 0u);
  EXPECT_EQ(port_.Read(10), "");  // nothing waiting: no wait, no failure
  // Six bytes: Read(3) takes the first three and leaves three, and Read(100) then returns those
  // three without waiting for more.
  MasterWrite("X\x01\x02\rZ\r");
  ASSERT_TRUE(port_.WaitForBytes(4, 2000));
  EXPECT_EQ(port_.BytesWaiting(), 6u);
  EXPECT_EQ(port_.Read(3), "X\x01\x02");
  EXPECT_EQ(port_.BytesWaiting(), 3u);
  EXPECT_EQ(port_.Read(100), "\rZ\r");
}

TEST_F(PtyLine, AHungUpLineThrowsDeviceDisconnected) {
  port_.Open(link_.string());
  // With the test's slave gone, only the port still holds that side when closing the master hangs
  // up the line.
  DropOwnSlave();
  CloseMaster();
  std::string cause;
  EXPECT_EQ(ErrorOf([&] { port_.Read(5); }, &cause), static_cast<int>(ErrorNumber::kDeviceIoError));
  // The message names the path given to Open, the symlink, and not the pty behind it.
  EXPECT_EQ(cause, link_.string() + ": device disconnected");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { port_.WaitForBytes(4, 5000); }), static_cast<int>(ErrorNumber::kDeviceIoError));
  // The hang-up is noticed at once, not at the end of the bound.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  // Counting on a dead line gives 0 and does not throw, unlike Read, WaitForBytes and Write.
  EXPECT_EQ(port_.BytesWaiting(), 0u);
  EXPECT_EQ(ErrorOf([&] { port_.Write("X\r\r"); }), static_cast<int>(ErrorNumber::kDeviceIoError));
  port_.Close();
  EXPECT_FALSE(port_.IsOpen());
}

TEST_F(PtyLine, WaitsEndAtTheirBoundWithoutSpinning) {
  port_.Open(link_.string());
  // The second round is the harder one: with two of four bytes waiting, a plain poll for input
  // returns at once, so a loop around it would spin until the bound.
  for (const std::string& waiting : {std::string(), std::string("X\x01")}) {
    if (!waiting.empty()) MasterWrite(waiting);
    const double cpu_before = CpuMs();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port_.WaitForBytes(4, 300));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(290)) << waiting.size();
    // Blocked in the system, not looping: a small share of the time on the CPU.
    EXPECT_LT(CpuMs() - cpu_before, 100.0) << waiting.size();
    // A wait that fails takes nothing out of the queue, so the two bytes are still there to be
    // read.
    EXPECT_EQ(port_.BytesWaiting(), waiting.size());
  }
}

TEST_F(PtyLine, AWaitEndsAsSoonAsTheAnswerIsComplete) {
  port_.Open(link_.string());
  MasterWrite("X\x01");
  std::thread late([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    MasterWrite("\x02\rZ");
  });
  EXPECT_TRUE(port_.WaitForBytes(4, 5000));
  // The thread must be joined before it goes out of scope, since destroying a joinable std::thread
  // ends the program. The join also makes sure that its write has returned.
  late.join();
  EXPECT_EQ(port_.Read(5), "X\x01\x02\rZ");
}

TEST_F(PtyLine, ReopeningGivesAWorkingLine) {
  port_.Open(link_.string());
  // Opening an open port again must not fail on the exclusive hold the port itself has on the
  // line.
  port_.Open(link_.string());
  port_.Write("G2\r\r");
  EXPECT_EQ(MasterRead(4), "G2\r\r");
  port_.Close();
  port_.Close();
  EXPECT_EQ(ErrorOf([&] { port_.Write("G2\r\r"); }), static_cast<int>(ErrorNumber::kDeviceIoError));
}

TEST_F(PtyLine, OpenFailuresNameThePathAndTheReason) {
  std::string cause;
  const std::string missing = (dir_.path() / "no-such-port").string();
  EXPECT_EQ(ErrorOf([&] { port_.Open(missing); }, &cause), static_cast<int>(ErrorNumber::kFileNotFound));
  EXPECT_EQ(cause, missing + ": No such file or directory");
  EXPECT_FALSE(port_.IsOpen());

  // A file that is no terminal cannot be a serial line.
  const auto plain = dir_.path() / "plain";
  std::FILE* f = std::fopen(plain.c_str(), "w");
  std::fclose(f);
  EXPECT_EQ(ErrorOf([&] { port_.Open(plain.string()); }, &cause), static_cast<int>(ErrorNumber::kDeviceIoError));
  // Only the start of the message is fixed here; the reason after the path is left open.
  EXPECT_EQ(cause.rfind(plain.string() + ": ", 0), 0u) << cause;
  EXPECT_FALSE(port_.IsOpen());
}

TEST_F(PtyLine, TheOpenLineIsHeldExclusively) {
  int exclusive = 0;
  // Asked before Open as well, so that the flag found later is known to come from the port.
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  port_.Open(link_.string());
  // The flag belongs to the tty, so the test's own descriptor shows it.
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_NE(exclusive, 0);
  // A privileged process may open a tty in spite of the exclusive flag, so the refusal is checked
  // only for other users.
  if (geteuid() != 0) {
    TermiosSerialPort other;
    EXPECT_EQ(ErrorOf([&] { other.Open(link_.string()); }), static_cast<int>(ErrorNumber::kDeviceUnavailable));
  }
}

}  // namespace
}  // namespace korvanta
