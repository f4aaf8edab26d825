// The link lets a failed line go at once: a receiver that hangs up (an
// unplugged adapter) and one that stops reading (a frozen adapter whose send
// queue stays full) are both dropped, the port closed, and the run goes on.
#include <string>

#include "link/radio_link.h"
#include "platform/clock/system_clock.h"
#include "raw_pty.h"

namespace korvanta {
namespace {

constexpr int kShortWriteBoundMs = 100;

TEST_F(RawPty, AHangUpClosesThePortAtOnceAndTheSamePathReopens) {
  SystemClock clock(poller_);
  RadioLink link(port_, clock, link_.string());
  link.Open();
  ASSERT_EQ(DescriptorsOnSameTty(slave_), 2);
  CloseMaster();  // the receiver's side goes: POLLHUP, EOF, EIO
  EXPECT_EQ(ErrorOf([&] { link.WaitForBytes(4, 5000); }), static_cast<int>(ErrorNumber::kDeviceIoError));

  EXPECT_TRUE(link.ChannelFailed());
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_EQ(DescriptorsOnSameTty(slave_), 1);
  EXPECT_FALSE(std::filesystem::exists(LockFileOfLine()));
  EXPECT_NO_THROW(link.SendLine("X\r"));  // dropped: nothing listens

  // The receiver comes back on a new line behind the same path.
  close(slave_);
  ASSERT_NO_FATAL_FAILURE(OpenRawPty());
  const auto fresh = dir_.path() / "fresh";
  std::filesystem::create_symlink(slave_path_, fresh);
  std::filesystem::rename(fresh, link_);
  link.Open();
  EXPECT_FALSE(link.ChannelFailed());
  link.SendLine("G2\r");
  EXPECT_EQ(MasterRead(4), "G2\r\r");
}

TEST_F(RawPty, AStalledLineDropsTheReceiverInsteadOfFailingTheWrite) {
  SystemClock clock(poller_);
  TermiosSerialLine port(poller_, locks_.string(), kShortWriteBoundMs);
  RadioLink link(port, clock, link_.string());
  link.Open();
  link.set_receiver_id("VER 1066\r");
  // The worst case: under the general error handler a write that threw
  // would end the run (the link itself knows no error mode).
  // Tuning commands, as when Up is held; the master never reads. A pty takes
  // some 16 to 20 KiB before its writer has to wait.
  const std::string tune = "N\x48\x7B\x1A\xA8\x82\x1A\r";
  int sent = 0;
  for (; sent < 20000 && !link.ChannelFailed(); ++sent) {
    ASSERT_NO_THROW(link.SendLine(tune)) << sent;
  }
  ASSERT_TRUE(link.ChannelFailed()) << sent;
  EXPECT_FALSE(link.ReceiverKnown());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.close_trouble(), "");
  EXPECT_EQ(DescriptorsOnSameTty(slave_), 1);
  EXPECT_FALSE(std::filesystem::exists(LockFileOfLine()));
  EXPECT_NO_THROW(link.SendLine(tune));  // later sends are dropped at once
}

TEST_F(RawPty, AStalledWriteTimesOutWithTheLineNamed) {
  TermiosSerialLine port(poller_, locks_.string(), kShortWriteBoundMs);
  port.Open(link_.string());
  const std::string block(1024, 'N');
  std::string cause;
  int error = 0;
  for (int i = 0; i < 100 && error == 0; ++i) error = ErrorOf([&] { port.Write(block); }, &cause);
  EXPECT_EQ(error, static_cast<int>(ErrorNumber::kDeviceTimeout));
  EXPECT_EQ(cause, link_.string() + ": write timed out: the line takes no more bytes");
  port.Close();  // throws the stuck output away instead of waiting for it
  EXPECT_EQ(port.close_trouble(), "");
}

}  // namespace
}  // namespace korvanta
