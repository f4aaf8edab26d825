/*
 * Feeds made-up samples and level readings to three small pieces of the recorder: the ring that
 * holds the audio before a start, the trigger that opens and closes on signal level, and the
 * loudness figures. The expected values are worked out by hand. The trigger gets its time as an
 * argument, so no test waits on a clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rec/audio_level.h"
#include "rec/level_trigger.h"
#include "rec/pre_roll.h"

namespace korvanta::rec {
namespace {

TEST(PreRoll, KeepsTheNewestFramesOldestFirst) {
  PreRoll ring(3, 2);  // three stereo frames
  const std::vector<std::int16_t> a{1, 1, 2, 2};
  const std::vector<std::int16_t> b{3, 3, 4, 4, 5, 5};
  ring.Push(a);
  EXPECT_EQ(ring.Frames(), 2u);
  ring.Push(b);
  EXPECT_EQ(ring.Frames(), 3u);
  EXPECT_EQ(ring.FramesPushed(), 5u);
  // Five frames went into room for three, so both frames of a are gone. Take also empties the
  // ring, as the next check shows.
  EXPECT_EQ(ring.Take(), (std::vector<std::int16_t>{3, 3, 4, 4, 5, 5}));
  EXPECT_EQ(ring.Frames(), 0u);
  const std::vector<std::int16_t> many{6, 6, 7, 7, 8, 8, 9, 9, 10, 10};
  ring.Push(many);  // more than it holds in one push
  EXPECT_EQ(ring.Take(), (std::vector<std::int16_t>{8, 8, 9, 9, 10, 10}));
  // With no room the ring keeps nothing yet still counts what passed: four mono samples are four
  // frames.
  PreRoll none(0, 1);
  none.Push(a);
  EXPECT_TRUE(none.Take().empty());
  EXPECT_EQ(none.FramesPushed(), 4u);
}

// Readings every 500 ms; open at -10 dB, 2 to confirm, 3 dB hysteresis,
// 2 s hang. What the trigger does at each, worked out by hand.
TEST(LevelTrigger, PatternsAgainstOpenAndCloseTimes) {
  struct Case {
    const char* what;
    std::vector<double> levels;
    std::vector<TriggerChange> expected;
    std::int64_t onset_ms;
  };
  using enum TriggerChange;
  // The hang runs from the first reading below -13 dB. In "closed after the hang below" that is at
  // 1000 ms, so the close comes at 3000. In the fade, -5 at 2000 ms cancels the first wait; the
  // next begins at 2500 and ends at 4500.
  const Case cases[] = {
      {"a carrier", {-20, -5, -5, -5}, {kNone, kNone, kOpened, kNone}, 500},
      {"one reading above is a pulse, not a signal", {-5, -20, -5, -20}, {kNone, kNone, kNone, kNone}, 0},
      {"at the level counts", {-10, -10}, {kNone, kOpened}, 0},
      {"inside the hysteresis holds it open", {-5, -5, -12, -12, -12, -12, -12, -12}, {kNone, kOpened, kNone, kNone, kNone, kNone, kNone, kNone}, 0},
      {"closed after the hang below", {-5, -5, -20, -20, -20, -20, -20}, {kNone, kOpened, kNone, kNone, kNone, kNone, kClosed}, 0},
      {"a fade shorter than the hang", {-5, -5, -20, -20, -5, -20, -20, -20, -20, -20}, {kNone, kOpened, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kClosed}, 0},
  };
  for (const Case& c : cases) {
    // The order is open level, readings to confirm, hang in ms, hysteresis in dB.
    LevelTrigger t({-10, 2, 2000, 3});
    std::vector<TriggerChange> got;
    for (std::size_t i = 0; i < c.levels.size(); ++i) got.push_back(t.Feed(c.levels[i], static_cast<std::int64_t>(i) * 500));
    EXPECT_EQ(got, c.expected) << c.what;
    // The onset is the time of the first confirming reading, not of the opening. It is checked
    // where the trigger opened; the pulse case never does, so its 0 is unused.
    if (t.IsOpen() || c.expected.back() == kClosed) {
      EXPECT_EQ(t.OnsetMs(), c.onset_ms) << c.what;
    }
  }
}

TEST(LevelTrigger, ARetuneForgetsTheReadingsCounted) {
  LevelTrigger t({-10, 2, 2000, 3});
  EXPECT_EQ(t.Feed(-5, 0), TriggerChange::kNone);
  // Without this the reading at 500 would be the second in a row and open the trigger with its
  // onset at 0.
  t.Forget();  // the next reading is the first of the new frequency
  EXPECT_EQ(t.Feed(-5, 500), TriggerChange::kNone);
  EXPECT_EQ(t.Feed(-5, 1000), TriggerChange::kOpened);
  EXPECT_EQ(t.OnsetMs(), 500);
}

TEST(AudioLevel, RmsOfKnownSignals) {
  const std::vector<std::int16_t> silence(100, 0);
  // Zero has no logarithm, so silence reads as a fixed floor.
  EXPECT_EQ(RmsDbfs(silence), -120);
  const std::vector<std::int16_t> half(100, 16384);  // a square wave's level at half scale
  EXPECT_NEAR(RmsDbfs(half), -6.02, 0.01);
  std::vector<std::int16_t> square;
  for (int i = 0; i < 100; ++i) square.push_back(i % 2 ? 32767 : -32767);
  EXPECT_NEAR(RmsDbfs(square), 0, 0.01);
  // -30 dB fills half the bar; levels beyond either end are clamped to the bar's width.
  EXPECT_EQ(LevelMeter(-30, 10), "#####-----");
  EXPECT_EQ(LevelMeter(-90, 4), "----");
  EXPECT_EQ(LevelMeter(3, 4), "####");
}

}  // namespace
}  // namespace korvanta::rec
