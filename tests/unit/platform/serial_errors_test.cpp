// System failures of the serial port as the panel's error numbers.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/serial/serial_errors.h"

namespace korvanta {
namespace {

TEST(SerialOpenErrors, MapToTheErrorNumbers) {
  const struct {
    int error;
    int number;
  } cases[] = {
      {ENOENT, 53}, {EACCES, 75}, {EPERM, 75}, {EBUSY, 68},
      {EIO, 57},    {ENXIO, 57},  {ENOTTY, 57}, {EISDIR, 57},
  };
  // The port's absence, a refusal and a port in use have their own numbers, 53, 75 and 68. The
  // other errors listed share 57.
  for (const auto& c : cases) EXPECT_EQ(static_cast<int>(OpenErrorNumber(c.error)), c.number) << c.error;
}

TEST(SerialLineErrors, AChangedCounterNamesItsError) {
  const LineCounts before{3, 1, 0, 2, 0};
  const struct {
    LineCounts now;
    const char* name;
  } cases[] = {
      {{3, 1, 0, 2, 0}, ""},
      {{4, 1, 0, 2, 0}, "framing error"},
      {{3, 2, 0, 2, 0}, "overrun"},
      {{3, 1, 1, 2, 0}, "parity error"},
      {{3, 1, 0, 3, 0}, "break"},
      {{3, 1, 0, 2, 5}, "buffer overrun"},
      // A counter that wrapped around has changed too.
      {{0, 1, 0, 2, 0}, "framing error"},
  };
  for (const auto& c : cases) {
    // The counters are compared for being different, not for being larger, which is why 3 going to
    // 0 still names the framing error. A jump of several counts, such as 0 to 5, gives the name
    // just once, and equal counts give an empty name.
    EXPECT_EQ(LineErrorBetween(before, c.now), c.name)
        << c.now.frame << c.now.overrun << c.now.parity << c.now.brk << c.now.buf_overrun;
  }
}

}  // namespace
}  // namespace korvanta
