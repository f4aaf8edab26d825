// A capture is held to the clock only when it runs further ahead than a
// card's crystal can: a file or a null device is, a sound card a little fast
// never is, so the driver's buffer never fills up behind the reader.
#include <gtest/gtest.h>

#include <cstdint>

#include "rec/capture_pace.h"

namespace korvanta::rec {
namespace {

TEST(CapturePace, OnlyADeviceFasterThanACardCanBeIsHeld) {
  const struct {
    const char* what;
    std::uint64_t frames;
    unsigned rate;
    std::int64_t elapsed_ms;
    std::int64_t hold_ms;
  } cases[] = {
      {"on time", 12000, 12000, 1000, 0},
      {"behind the clock", 11000, 12000, 1000, 0},
      // 10 h of a card 100 ppm fast: 3.6 s ahead of the system's clock, within
      // the 1000 ppm allowed (36 s at 10 h).
      {"card 100 ppm fast for 10 h", 432043200ULL, 12000, 36000000, 0},
      {"card 1000 ppm fast for 1 h", 43243200ULL, 12000, 3600000, 0},
      // A null device's first second in the first 10 ms: held until
      // 1000 / 1.001 = 999.001 ms, 989.001 from now, a whole 990.
      {"null device, first second at once", 48000, 48000, 10, 990},
      // Ten seconds read after one: 10000 / 1.001 = 9990.01 ms, 8990.01 from
      // now, a whole 8991.
      {"file device, 10 s read after 1 s", 120000, 12000, 1000, 8991},
      {"no rate", 1000, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MsToHoldCapture(c.frames, c.rate, c.elapsed_ms), c.hold_ms) << c.what;
  }
}

}  // namespace
}  // namespace korvanta::rec
