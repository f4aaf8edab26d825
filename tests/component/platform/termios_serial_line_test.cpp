// The termios serial port on a real pseudo-terminal: line settings, byte
// transparency, counting, the vanished device and bounded waits.
#include <sys/ioctl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "raw_pty.h"

namespace korvanta {
namespace {

// Holds the values a cooked terminal would change or act on, such as NUL, CR, LF, Ctrl-C and the
// XON/XOFF pair.
std::string AllByteValues() {
  std::string s;
  for (int v = 0; v < 256; ++v) s += static_cast<char>(v);
  return s;
}

// Processor time of this process, user and system.
double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Seconds and microseconds are summed apart, then brought to milliseconds: 1 s and 250000 us
  // give 1250.
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

TEST_F(RawPty, OpensThroughASymlinkAsRaw1200EightNoneOne) {
  port_.Open(link_.string());
  EXPECT_TRUE(port_.IsOpen());
  termios tio{};
  // On Linux, asking the master returns the settings of the slave side, so this shows what Open
  // set without another descriptor on the line.
  ASSERT_EQ(tcgetattr(master_, &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B1200));
  EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B1200));
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  // A blocking read returns from the first byte on, with no timer of its own.
  EXPECT_EQ(tio.c_cc[VMIN], 1);
  EXPECT_EQ(tio.c_cc[VTIME], 0);
}

TEST_F(RawPty, EveryByteValuePassesUnchangedBothWays) {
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

TEST_F(RawPty, CountsAndReadsOnlyWhatWasAskedFor) {
  port_.Open(link_.string());
  EXPECT_EQ(port_.BytesWaiting(), 0u);
  EXPECT_EQ(port_.Read(10), "");  // nothing waiting: no wait, no failure
  MasterWrite("X\x01\x02\rZ\r");
  ASSERT_TRUE(port_.WaitForBytes(4, 2000));
  EXPECT_EQ(port_.BytesWaiting(), 6u);
  // A short read leaves the rest queued: 3 of the 6 bytes go, and asking for 100 then returns the
  // remaining 3 without waiting for more.
  EXPECT_EQ(port_.Read(3), "X\x01\x02");
  EXPECT_EQ(port_.BytesWaiting(), 3u);
  EXPECT_EQ(port_.Read(100), "\rZ\r");
}

TEST_F(RawPty, AHungUpLineThrowsDeviceDisconnected) {
  port_.Open(link_.string());
  // With the test's slave closed, the port holds the only one left; closing the master then hangs
  // up the line under it.
  DropOwnSlave();
  CloseMaster();
  std::string cause;
  // ErrorOf gives 0 when nothing is thrown, so these comparisons also fail on a call that returns
  // normally.
  EXPECT_EQ(ErrorOf([&] { port_.Read(5); }, &cause), static_cast<int>(ErrorNumber::kDeviceIoError));
  EXPECT_EQ(cause, link_.string() + ": device disconnected");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { port_.WaitForBytes(4, 5000); }), static_cast<int>(ErrorNumber::kDeviceIoError));
  // The hang-up is noticed at once, not at the end of the bound.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  // Counting does not throw on a dead line, unlike reading, waiting and writing; it reports
  // nothing waiting.
  EXPECT_EQ(port_.BytesWaiting(), 0u);
  EXPECT_EQ(ErrorOf([&] { port_.Write("X\r\r"); }), static_cast<int>(ErrorNumber::kDeviceIoError));
  port_.Close();
  EXPECT_FALSE(port_.IsOpen());
}

TEST_F(RawPty, WaitsEndAtTheirBoundWithoutSpinning) {
  port_.Open(link_.string());
  // The second round is the harder one: with two bytes queued the descriptor stays readable, so a
  // plain poll for input would return at once, over and over, until the bound.
  for (const std::string& waiting : {std::string(), std::string("X\x01")}) {
    if (!waiting.empty()) MasterWrite(waiting);
    const double cpu_before = CpuMs();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port_.WaitForBytes(4, 300));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The 10 ms below the bound leave room for timer rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(290)) << waiting.size();
    // Blocked in the system, not looping: a small share of the time on the CPU.
    EXPECT_LT(CpuMs() - cpu_before, 100.0) << waiting.size();
    // A wait that fails takes nothing from the queue, so the bytes are still there for a later
    // read.
    EXPECT_EQ(port_.BytesWaiting(), waiting.size());
  }
}

TEST_F(RawPty, AWaitEndsAsSoonAsTheAnswerIsComplete) {
  port_.Open(link_.string());
  MasterWrite("X\x01");
  // The first two bytes are too few, so the wait has to sleep through the 50 ms and be woken by
  // the rest.
  std::thread late([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    MasterWrite("\x02\rZ");
  });
  EXPECT_TRUE(port_.WaitForBytes(4, 5000));
  // The thread uses the fixture's master, so it must be finished before TearDown closes that.
  late.join();
  EXPECT_EQ(port_.Read(5), "X\x01\x02\rZ");
}

TEST_F(RawPty, ReopeningGivesAWorkingLine) {
  port_.Open(link_.string());
  // Opening again without a Close must work although the port itself holds the line exclusively.
  port_.Open(link_.string());
  port_.Write("G2\r\r");
  EXPECT_EQ(MasterRead(4), "G2\r\r");
  port_.Close();
  port_.Close();
  // A second Close is harmless, and writing to a closed port raises the same error number as a
  // lost device.
  EXPECT_EQ(ErrorOf([&] { port_.Write("G2\r\r"); }), static_cast<int>(ErrorNumber::kDeviceIoError));
}

TEST_F(RawPty, OpenFailuresNameThePathAndTheReason) {
  const std::string missing = (dir_.path() / "no-such-port").string();
  // A file that is no terminal cannot be a serial line.
  const auto plain = dir_.path() / "plain";
  std::fclose(std::fopen(plain.c_str(), "w"));
  struct Case {
    std::string path;
    ErrorNumber number;
    std::string cause;
  };
  // The system's own reason ends each message, while the error number tells a path that does not
  // exist from one that is no terminal.
  const Case cases[] = {
      {missing, ErrorNumber::kFileNotFound, "cannot open " + missing + ": No such file or directory"},
      {plain.string(), ErrorNumber::kDeviceIoError,
       "cannot open " + plain.string() + ": Inappropriate ioctl for device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string cause;
    EXPECT_EQ(ErrorOf([&] { port_.Open(c.path); }, &cause), static_cast<int>(c.number));
    EXPECT_EQ(cause, c.cause);
    // A failed Open leaves the port closed, which lets the next case use the same object.
    EXPECT_FALSE(port_.IsOpen());
  }
}

TEST_F(RawPty, APermissionErrorNamesTheDialoutGroup) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens a device whatever its mode";
  // The mode is checked only when a file is opened, so the test's own slave descriptor goes on
  // working.
  ASSERT_EQ(chmod(slave_path_.c_str(), 0), 0);
  std::string cause;
  EXPECT_EQ(ErrorOf([&] { port_.Open(link_.string()); }, &cause),
            static_cast<int>(ErrorNumber::kPathFileAccessError));
  EXPECT_EQ(cause, "cannot open " + link_.string() +
                       ": Permission denied (add your user to the dialout group: sudo adduser $USER "
                       "dialout, then log in again)");
  // A failed Open must not leave its lock behind; for /dev/pts/3 that would be LCK..pts_3.
  EXPECT_FALSE(std::filesystem::exists(LockFileOfLine()));
}

TEST_F(RawPty, TheOpenLineIsHeldExclusivelyUntilClosed) {
  int exclusive = 0;
  // The flag starts clear, so a value other than 0 later on comes from Open.
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  port_.Open(link_.string());
  // The flag belongs to the tty, so the test's own descriptor shows it.
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_NE(exclusive, 0);
  // The test's slave keeps the tty in existence, so the flag would outlast the port's descriptor
  // if Close did not clear it.
  port_.Close();
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
}

}  // namespace
}  // namespace korvanta
