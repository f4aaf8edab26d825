// Closing hands the line back as it was found: the settings it had before
// the open, exclusive use cleared, every step checked.
#include <sys/ioctl.h>

#include <cstring>
#include <string>

#include "raw_pty.h"

namespace korvanta {
namespace {

struct Settings {
  const char* name;
  std::function<void(termios&)> change;  // applied to a fresh pty's settings
};

void ExpectSameSettings(const termios& a, const termios& b) {
  EXPECT_EQ(a.c_iflag, b.c_iflag);
  EXPECT_EQ(a.c_oflag, b.c_oflag);
  EXPECT_EQ(a.c_cflag, b.c_cflag);
  EXPECT_EQ(a.c_lflag, b.c_lflag);
  EXPECT_EQ(a.c_line, b.c_line);
  EXPECT_EQ(std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc), 0);
  EXPECT_EQ(cfgetispeed(&a), cfgetispeed(&b));
  EXPECT_EQ(cfgetospeed(&a), cfgetospeed(&b));
}

TEST_F(RawPty, CloseRestoresTheSettingsTheLineHadBeforeOpen) {
  const Settings cases[] = {
      {"as a new pty", [](termios&) {}},
      {"9600 7E1 cooked, VMIN 5 VTIME 3",
       [](termios& t) {
         cfsetspeed(&t, B9600);
         t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7 | PARENB;
         t.c_cc[VMIN] = 5;
         t.c_cc[VTIME] = 3;
       }},
      {"raw 38400 with RTS/CTS and XON/XOFF",
       [](termios& t) {
         cfmakeraw(&t);
         cfsetspeed(&t, B38400);
         t.c_cflag |= CRTSCTS;
         t.c_iflag |= IXON | IXOFF;
       }},
  };
  for (const Settings& c : cases) {
    SCOPED_TRACE(c.name);
    termios before{};
    ASSERT_EQ(tcgetattr(slave_, &before), 0);
    c.change(before);
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &before), 0);
    ASSERT_EQ(tcgetattr(slave_, &before), 0);  // as the kernel keeps them

    port_.Open(link_.string());
    termios open{};
    ASSERT_EQ(tcgetattr(slave_, &open), 0);
    EXPECT_EQ(cfgetospeed(&open), static_cast<speed_t>(B1200));  // the port's own while open
    port_.Close();

    termios after{};
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    ExpectSameSettings(after, before);
    // DTR and the modem lines are not there on a pty: not supported, no trouble.
    EXPECT_EQ(port_.close_trouble(), "");
  }
}

TEST_F(RawPty, AHungUpLineClosesWithoutTroubleAndLetsEverythingGo) {
  port_.Open(link_.string());
  ASSERT_TRUE(std::filesystem::exists(LockFileOfLine()));
  CloseMaster();
  EXPECT_EQ(ErrorOf([&] { port_.Read(5); }), static_cast<int>(ErrorNumber::kDeviceIoError));
  port_.Close();
  // Draining and restoring a vanished device fail with EIO: that is the
  // device being gone, not a failure of the close.
  EXPECT_EQ(port_.close_trouble(), "");
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_EQ(DescriptorsOnSameTty(slave_), 1);  // the test's own alone
  EXPECT_FALSE(std::filesystem::exists(LockFileOfLine()));
}

TEST_F(RawPty, ReopeningAfterCloseWorksForAnOrdinaryUserToo) {
  // Exclusive use left on the tty would make the second open fail with
  // EBUSY for everyone but root.
  TermiosSerialLine second(poller_, locks_.string());
  port_.Open(link_.string());
  port_.Close();
  second.Open(link_.string());
  second.Write("G2\r\r");
  EXPECT_EQ(MasterRead(4), "G2\r\r");
}

}  // namespace
}  // namespace korvanta
