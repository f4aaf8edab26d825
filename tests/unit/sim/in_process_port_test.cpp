// The in-process port: answers wait at once, waits that cannot be met spend
// their whole bound on the clock, and the injected faults.
#include <gtest/gtest.h>

#include "base/run_time_error.h"
#include "fake_clock.h"
#include "in_process_port.h"

namespace korvanta::sim {
namespace {

using korvanta::testing::FakeClock;

// Gives 0 when the call raises nothing, so a fault that fails to appear shows up as a wrong
// number. Other exception types are not caught here.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    return e.number();
  }
  return 0;
}

// The nine bytes of "VER 1066" and its CR are there as soon as Write returns, so the wait takes no
// clock time. Read takes at most the number asked for: 100 yields the five bytes left and does not
// block.
TEST(InProcessPort, AnswersAreWaitingAsSoonAsTheQueryIsWritten) {
  FakeClock clock;
  InProcessPort port(clock);
  port.Open("sim-port");
  port.Write("?\r");
  EXPECT_EQ(port.BytesWaiting(), 9u);
  EXPECT_TRUE(port.WaitForBytes(4, 1000));
  EXPECT_EQ(clock.MonotonicMs(), 0);
  EXPECT_EQ(port.Read(4), "VER ");
  EXPECT_EQ(port.Read(100), "1066\r");
  EXPECT_EQ(port.BytesWaiting(), 0u);
  EXPECT_EQ(port.written(), "?\r");
  EXPECT_EQ(port.device().state().identifications, 1);
}

// WaitForBytes is met only when more bytes are waiting than the number given. With two bytes
// waiting, a count of 2 fails after its full 250 ms, while a count of 1 succeeds at once and
// leaves the clock alone.
TEST(InProcessPort, AWaitThatCannotBeMetSpendsItsBound) {
  FakeClock clock;
  InProcessPort port(clock);
  port.Open("sim-port");
  port.Write("W!\r\r");  // "Z" CR: two bytes
  EXPECT_FALSE(port.WaitForBytes(2, 250));
  EXPECT_EQ(clock.MonotonicMs(), 250);
  EXPECT_TRUE(port.WaitForBytes(1, 250));
  EXPECT_EQ(clock.MonotonicMs(), 250);
}

TEST(InProcessPort, SilentReceiverLeavesNothingWaiting) {
  FakeClock clock;
  DeviceOptions options;
  options.silent = true;
  InProcessPort port(clock, options);
  port.Open("sim-port");
  port.Write("X\r\r");
  EXPECT_EQ(port.BytesWaiting(), 0u);
  EXPECT_FALSE(port.WaitForBytes(4, 100));
}

// Opening must not empty the input. The ten bytes placed there beforehand, CR included, are still
// waiting.
TEST(InProcessPort, BytesWaitingBeforeOpenStayWaiting) {
  FakeClock clock;
  InProcessPort port(clock);
  port.incoming() = "DSP START\r";
  port.Open("sim-port");
  EXPECT_EQ(port.BytesWaiting(), 10u);
}

// Taking empties the record, so the second take holds only the second command. written(), in
// contrast, looks without removing.
TEST(InProcessPort, TakeWrittenHandsOverWhatWasWrittenSinceTheLastTake) {
  FakeClock clock;
  InProcessPort port(clock);
  port.Open("sim-port");
  port.Write("G2\r\r");
  EXPECT_EQ(port.TakeWritten(), "G2\r\r");
  port.Write("M0\r\r");
  EXPECT_EQ(port.TakeWritten(), "M0\r\r");
  EXPECT_EQ(port.written(), "");
}

TEST(InProcessPort, FaultsRaiseTheirErrorNumbers) {
  FakeClock clock;
  InProcessPort port(clock);
  port.fail_open = true;
  EXPECT_EQ(ErrorOf([&] { port.Open("sim-port"); }), static_cast<int>(ErrorNumber::kFileNotFound));
  EXPECT_FALSE(port.IsOpen());

  port.fail_open = false;
  port.Open("sim-port");
  port.Write("?\r");
  // This fault clears itself after one failed read. The failing read takes no bytes, so the next
  // one still gets the whole answer.
  port.line_error_on_read = true;
  EXPECT_EQ(ErrorOf([&] { port.Read(9); }), static_cast<int>(ErrorNumber::kDeviceIoError));
  EXPECT_EQ(port.Read(9), "VER 1066\r");  // once only

  // This fault lasts until it is reset. Write, Read and even a wait for zero bytes raise the
  // error, but BytesWaiting reports 0 instead. The query is not handed to the device, whose count
  // stays at 1.
  port.unplugged = true;
  EXPECT_EQ(ErrorOf([&] { port.Write("?\r"); }), static_cast<int>(ErrorNumber::kDeviceIoError));
  EXPECT_EQ(port.BytesWaiting(), 0u);
  EXPECT_EQ(ErrorOf([&] { port.Read(1); }), static_cast<int>(ErrorNumber::kDeviceIoError));
  EXPECT_EQ(ErrorOf([&] { port.WaitForBytes(0, 10); }), static_cast<int>(ErrorNumber::kDeviceIoError));
  EXPECT_EQ(port.device().state().identifications, 1);  // it heard nothing
}

// The second Open closes the port before opening it again, which accounts for the first close.
// Closing a closed port is allowed and is not counted, so two Close calls add just one. Writing
// after that raises the device error.
TEST(InProcessPort, ReopeningClosesFirstAndCloseNeverThrows) {
  FakeClock clock;
  InProcessPort port(clock);
  port.Open("a");
  port.Open("a");
  EXPECT_EQ(port.opens, 2);
  EXPECT_EQ(port.closes, 1);
  port.Close();
  port.Close();
  EXPECT_EQ(port.closes, 2);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(ErrorOf([&] { port.Write("?\r"); }), static_cast<int>(ErrorNumber::kDeviceIoError));
}

}  // namespace
}  // namespace korvanta::sim
