// Sets held for the panel: a burst leaves one per setting, the last; a
// setting changed since a set came keeps its change.
#include "panel/remote/held_sets.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvanta {
namespace {

// The settings as they stood when a set was taken, the mark that each Hold call stores beside its
// value. The cases below change one field of a copy, so a new case needs a value that differs from
// these, such as filter 4 against 33.
SettingsMark Standing() {
  SettingsMark m;
  m.frequency = 1.39f;
  m.mode_name = "AM";
  m.filter = 33;
  m.vfo = 'A';
  m.volume = 48;
  m.agc_name = "MEDIUM";
  m.bfo_offset = 0;
  return m;
}

TEST(HeldSets, ABurstLeavesTheLastOfEachSetting) {
  HeldSets held;
  EXPECT_TRUE(held.Empty());
  const SettingsMark now = Standing();
  for (int i = 0; i < 10000; ++i) held.HoldFrequency(7'000'000 + i, now);
  held.HoldAf(0.25, now);
  held.HoldMode({net::Mode::kUsb, 2400}, now);
  held.HoldAf(0.75, now);
  held.HoldMode({net::Mode::kCw, 0}, now);
  held.HoldFrequency(14'074'000, now);
  ASSERT_TRUE(held.frequency_hz && held.af && held.mode);
  EXPECT_EQ(held.frequency_hz->value, 14'074'000);
  EXPECT_EQ(held.af->value, 0.75);
  EXPECT_EQ(held.mode->value.mode, net::Mode::kCw);
  EXPECT_EQ(held.mode->value.passband_hz, 0);
  EXPECT_FALSE(held.vfo || held.agc || held.cw_pitch);
  // Replaced sets use up tickets too: 10000 from the loop and 5 after it, although only three sets
  // are still held.
  EXPECT_EQ(held.last_ticket(), 10005u);
}

TEST(HeldSets, SettledThroughCountsReplacedSetsAsWaitingWithTheirSlot) {
  HeldSets held;
  const SettingsMark now = Standing();
  held.HoldFrequency(7'000'000, now);  // 1
  held.HoldAgc(net::Agc::kFast, now);  // 2
  held.HoldFrequency(7'005'000, now);  // 3, stands for 1 as well
  // Ticket 1 is gone from its slot, but ticket 3 waits there in its place, so not even 1 counts as
  // settled.
  EXPECT_EQ(held.settled_through(), 0u);
  held.frequency_hz.reset();  // carried out
  // Ticket 3 is done as well, but the count stops just below the oldest set still waiting, which
  // is ticket 2.
  EXPECT_EQ(held.settled_through(), 1u);
  held.agc.reset();
  // With nothing held the answer is the last ticket given out.
  EXPECT_EQ(held.settled_through(), 3u);
}

TEST(HeldSets, ASettingChangedSinceKeepsItsChange) {
  struct Case {
    const char* what;
    void (*change)(SettingsMark&);
    bool frequency, mode, vfo, af, agc, pitch;  // which sets survive
  } cases[] = {
      {"nothing changed", [](SettingsMark&) {}, true, true, true, true, true, true},
      {"frequency", [](SettingsMark& m) { m.frequency = 7.1f; }, false, true, true, true, true, true},
      {"filter", [](SettingsMark& m) { m.filter = 4; }, true, false, true, true, true, true},
      {"mode", [](SettingsMark& m) { m.mode_name = "LSB"; }, true, false, true, true, true, true},
      {"VFO", [](SettingsMark& m) { m.vfo = 'B'; }, true, true, false, true, true, true},
      {"volume", [](SettingsMark& m) { m.volume = 0; }, true, true, true, false, true, true},
      {"AGC", [](SettingsMark& m) { m.agc_name = "FAST"; }, true, true, true, true, false, true},
      {"BFO", [](SettingsMark& m) { m.bfo_offset = 700; }, true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    HeldSets held;
    const SettingsMark then = Standing();
    // The VFO first: sets before a V would be a stage of their own.
    held.HoldVfo(net::Vfo::kB, then);
    held.HoldFrequency(14'074'000, then);
    held.HoldMode({net::Mode::kUsb, 2400}, then);
    held.HoldAf(0.5, then);
    held.HoldAgc(net::Agc::kSlow, then);
    held.HoldCwPitch(600, then);
    SettingsMark now = Standing();
    c.change(now);
    held.DropOverruled(now);
    EXPECT_EQ(held.frequency_hz.has_value(), c.frequency) << c.what;
    EXPECT_EQ(held.mode.has_value(), c.mode) << c.what;
    EXPECT_EQ(held.vfo.has_value(), c.vfo) << c.what;
    EXPECT_EQ(held.af.has_value(), c.af) << c.what;
    EXPECT_EQ(held.agc.has_value(), c.agc) << c.what;
    EXPECT_EQ(held.cw_pitch.has_value(), c.pitch) << c.what;
  }
}

// Sets before a V are a stage of their own, carried out before it; the
// tickets they stand for count as waiting until then.
TEST(HeldSets, SetsBeforeAVfoSwitchWaitAsAnEarlierStage) {
  HeldSets held;
  const SettingsMark now = Standing();
  held.HoldFrequency(7'010'000, now);  // 1
  held.HoldVfo(net::Vfo::kB, now);     // 2
  held.HoldFrequency(9'010'000, now);  // 3
  held.HoldVfo(net::Vfo::kA, now);     // 4
  EXPECT_TRUE(held.ChangesSetUp());
  EXPECT_EQ(held.settled_through(), 0u);
  ASSERT_TRUE(held.vfo.has_value());
  EXPECT_EQ(held.vfo->value, net::Vfo::kA);
  EXPECT_FALSE(held.frequency_hz.has_value());
  std::vector<HeldSets> stages = held.TakeEarlierStages();
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_FALSE(stages[0].vfo.has_value());
  EXPECT_EQ(stages[0].frequency_hz->value, 7'010'000);
  EXPECT_EQ(stages[1].vfo->value, net::Vfo::kB);
  EXPECT_EQ(stages[1].frequency_hz->value, 9'010'000);
  EXPECT_EQ(held.settled_through(), 3u);  // the stages are out of the bank
  // A V alone, or with only its own sets after it, makes no stage.
  HeldSets single;
  single.HoldVfo(net::Vfo::kB, now);
  single.HoldFrequency(9'010'000, now);
  single.HoldVfo(net::Vfo::kA, now);
  EXPECT_EQ(single.TakeEarlierStages().size(), 1u);
  HeldSets alone;
  alone.HoldVfo(net::Vfo::kB, now);
  alone.HoldVfo(net::Vfo::kA, now);
  EXPECT_TRUE(alone.TakeEarlierStages().empty());
}

// A set taken after the operator's change is newer than it, and wins.
TEST(HeldSets, ASetTakenAfterTheChangeWins) {
  HeldSets held;
  SettingsMark now = Standing();
  held.HoldFrequency(7'000'000, now);
  now.frequency = 7.2f;  // the operator tunes
  // Replacing the set must replace its mark as well. Compared with the first mark, 1.39 against
  // 7.2, the new set would be dropped as overruled.
  held.HoldFrequency(7'050'000, now);
  held.DropOverruled(now);
  ASSERT_TRUE(held.frequency_hz);
  EXPECT_EQ(held.frequency_hz->value, 7'050'000);
}

}  // namespace
}  // namespace korvanta
