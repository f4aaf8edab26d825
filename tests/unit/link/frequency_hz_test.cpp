// Frequencies in whole Hz and the panel's single-precision MHz, both ways:
// a program's set kept exactly, the keys' grid read back as the Hz it
// stands for, and the tuning a program's Hz puts on the wire.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "link/command_bytes.h"
#include "state/frequency_hz.h"
#include "state/tables.h"
#include "test_rig.h"

namespace korvanta {
namespace {

using testing::Hex;

LiveSettings AmSettings() {
  LiveSettings live;
  ApplyDefaultSettings(live);  // AM, filter 33, 5 kHz step
  live.tag = "A";
  return live;
}

// The Right arrow's steps (MHz), with what each is in Hz.
const struct {
  float step;
  std::int64_t hz;
} kSteps[] = {{0.00001f, 10},  {0.00005f, 50},  {0.0001f, 100}, {0.0005f, 500},
              {0.001f, 1000},  {0.005f, 5000},  {0.01f, 10000}, {0.1f, 100000}};

TEST(FrequencyHz, EveryFiveKilohertzPointBothWaysOnEveryStepGrid) {
  for (std::int64_t hz = 100'000; hz <= 30'000'000; hz += 5'000) {
    SCOPED_TRACE(hz);
    // A program's set: the panel's value is the nearest single, the Hz kept.
    LiveSettings set = AmSettings();
    SetExactFrequency(set, hz);
    ASSERT_EQ(set.frequency, static_cast<float>(static_cast<double>(hz) / 1e6));
    ASSERT_EQ(FrequencyHz(set), hz);
    // The panel's value alone reads back as the same Hz.
    ASSERT_EQ(WholeHz(set.frequency), hz);
    // The keys: the frequency on each step grid the point lies on, as the
    // snap makes it (14.05 on the 5 kHz grid is stored as 14.04999924).
    for (const auto& s : kSteps) {
      if (hz % s.hz != 0) continue;
      LiveSettings keys = AmSettings();
      VfoBank vfos;
      keys.frequency = static_cast<float>(static_cast<double>(hz) / 1e6);
      keys.step = s.step;
      ComputeTuningWords(keys, vfos);
      ASSERT_EQ(FrequencyHz(keys), hz) << "step " << s.hz << " Hz, panel value " << keys.frequency;
    }
  }
}

TEST(FrequencyHz, OddValuesStayExactThoughTheirPanelValuesCoincide) {
  const std::int64_t odd[] = {29'999'999, 29'999'998, 29'999'997, 29'999'991, 29'999'990,
                              30'000'000, 14'049'999, 14'050'001, 7'074'001,  1'234'567,
                              9'999'999,  100'001,    100'000};
  for (const std::int64_t hz : odd) {
    SCOPED_TRACE(hz);
    LiveSettings live = AmSettings();
    VfoBank vfos;
    SetExactFrequency(live, hz);
    const float panel_value = live.frequency;
    ComputeTuningWords(live, vfos);  // a full redraw: no grid for it
    EXPECT_EQ(live.frequency, panel_value);
    EXPECT_EQ(FrequencyHz(live), hz);
    EXPECT_EQ(FrequencyHz(vfos.a), hz);  // and the VFO record keeps it
  }
  // 29.999999 and 29.999998 MHz are one single (29.99999809): only the
  // kept Hz tell them apart.
  LiveSettings a = AmSettings();
  LiveSettings b = AmSettings();
  SetExactFrequency(a, 29'999'999);
  SetExactFrequency(b, 29'999'998);
  EXPECT_EQ(a.frequency, b.frequency);
  EXPECT_NE(FrequencyHz(a), FrequencyHz(b));
}

TEST(FrequencyHz, APanelValueOffTheTenHertzGridReadsAsItsNearestHz) {
  // 7.0123456 is stored as 7.01234579, 7012345.79 Hz.
  EXPECT_EQ(WholeHz(7.0123456f), 7'012'346);
  // Near 30 MHz a unit is 1.9 Hz: 29.999997 is stored two units below 30
  // (3.8 Hz), 29.999995 three units below, 29999994.28 Hz.
  EXPECT_EQ(WholeHz(29.999997f), 30'000'000);
  EXPECT_EQ(WholeHz(29.999995f), 29'999'994);
}

TEST(FrequencyHz, TuningElsewhereEndsTheExactHz) {
  LiveSettings live = AmSettings();
  VfoBank vfos;
  SetExactFrequency(live, 14'074'000);
  live.frequency = 14.079f;  // an Up arrow's sum, before its snap
  ComputeTuningWords(live, vfos);
  EXPECT_EQ(FrequencyHz(live), 14'075'000);
  EXPECT_FALSE(live.exact.has_value());
  // Back on the same single later, the grid still rules.
  live.frequency = PanelFrequency(14'074'000);
  EXPECT_EQ(FrequencyHz(live), 14'074'000);
  ComputeTuningWords(live, vfos);
  EXPECT_EQ(FrequencyHz(live), 14'070'000);
}

// Worked out by hand in Hz: tuning = f + mode offset (-70 USB, -80 LSB) -
// 1250 + (correction + BFO offset) x sign; units = whole part of tuning x
// 5.46; coarse = units / 13650 + 18000, fine = units mod 13650; BFO word =
// whole part of ((correction + BFO offset) x 273 + 2184000) / 100.
TEST(FrequencyHz, AProgramsHzTunedToTheReceiversResolution) {
  const struct {
    std::int64_t hz;
    const char* mode;
    const char* command;
  } cases[] = {
      // AM, filter 33: 14072750 x 5.46 = 76837215: 5629 (+18000) and 1365.
      {14'074'000, "AM", "4E 5C 4D 05 55 82 1A 0D"},
      // USB: 14074380 x 5.46 = 76846114.8: 5629 and 10264; BFO (1700) 26481.
      {14'074'000, "USB", "4E 5C 4D 28 18 67 71 0D"},
      // LSB: 7070970 x 5.46 = 38607496.2: 2828 and 5296.
      {7'074'000, "LSB", "4E 51 5C 14 B0 67 71 0D"},
      // USB: 10136380 x 5.46 = 55344634.8: 4054 and 7534.
      {10'136'000, "USB", "4E 56 26 1D 6E 67 71 0D"},
      // CW, BFO offset 600 (correction 100, sign -1): 7028050 x 5.46 =
      // 38373153: 2811 and 3003; BFO word (700) 23751.
      {7'030'000, "CW", "4E 51 4B 0B BB 5C C7 0D"},
      // AM at 29999999: 29998749 x 5.46 = 163793169.54: 11999 and 6819.
      {29'999'999, "AM", "4E 75 2F 1A A3 82 1A 0D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hz) + " " + c.mode);
    LiveSettings live = AmSettings();
    VfoBank vfos;
    ApplyMode(live, *FindMode(c.mode));
    SetExactFrequency(live, c.hz);
    EXPECT_EQ(Hex(TuningCommand(ComputeTuningWords(live, vfos))), c.command);
  }
}

}  // namespace
}  // namespace korvanta
