// Tuning words and command texts, against values worked out by hand from the
// formulas (single-precision stores, double intermediates).
#include <gtest/gtest.h>

#include <string>

#include "base/run_time_error.h"
#include "link/command_bytes.h"
#include "state/frequency_hz.h"
#include "test_rig.h"

namespace korvanta {
namespace {

using testing::Hex;

struct TuningCase {
  const char* name;
  const char* mode;
  float sign;
  float mode_offset;
  float frequency;
  float step;
  float filter;
  float bfo_offset;
  float snapped;  // exact single-precision frequency after the snap
  float coarse, fine, bfo;
  const char* command;  // letter, six bytes, one CR
};

const TuningCase kTuningCases[] = {
    // The first worked example: 14.2 MHz USB, 1 kHz step.
    {"usb_14_2", "USB", 1, -0.00007f, 14.2f, 0.001f, 5, 0, 14.200000762939453f, 23680, 2076,
     26481, "4E 5C 80 08 1C 67 71 0D"},
    // The second: AM 7.1 MHz, 5 kHz, filter 0: correction 6000 / 2 + 200.
    {"am_7_1_filter0", "AM", 0, 0, 7.1f, 0.005f, 0, 0, 7.1f, 20839, 6825, 30576,
     "4E 51 67 1A A9 77 70 0D"},
    // LSB: 14.20000076 - 0.00008 - 0.00125 - 0.0017 = 14.19697, x 400 = 5678.79.
    {"lsb_14_2", "LSB", -1, -0.00008f, 14.2f, 0.001f, 5, 0, 14.200000762939453f, 23678,
     10761, 26481, "4E 5C 7E 2A 09 67 71 0D"},
    // CW: 70300 x 0.000099999997 is stored as 7.02999973; correction 100
    // whatever the filter, plus the 600 Hz offset, sign -1:
    // 7.03 - 0.00125 - 0.0007 = 7.02805; BFO (700 x 273 + 2184000) / 100 = 23751.
    {"cw_7_03", "CW", -1, 0, 7.03f, 0.0001f, 20, 600, 7.029999732971191f, 20811, 3002, 23751,
     "4E 51 4B 0B BA 5C C7 0D"},
    // AM with filter 33 (8000 Hz): correction 4200, BFO word 33306 (0x821A),
    // the word of the default set-up.
    {"am_filter33", "AM", 0, 0, 9.58f, 0.005f, 33, 0, 9.58f, 21831, 6823, 33306,
     "4E 55 47 1A A7 82 1A 0D"},
    // AM: the BFO offset leaves the tuning alone (sign 0) but moves the BFO
    // word: (3200 + 1000) x 273 + 2184000 = 3330600.
    {"am_bfo_offset", "AM", 0, 0, 7.1f, 0.005f, 0, 1000, 7.1f, 20839, 6825, 33306,
     "4E 51 67 1A A9 82 1A 0D"},
    // The band edges: 0.1 - 0.00125 = 0.09875, x 400 = 39.5.
    {"lowest_0_1", "AM", 0, 0, 0.1f, 0.001f, 33, 0, 0.1f, 18039, 6825, 33306,
     "4E 46 77 1A A9 82 1A 0D"},
    // 30000 x 0.0010000000475 = 30.0000014, stored as 30.0000019.
    {"highest_30", "AM", 0, 0, 30.0f, 0.001f, 33, 0, 30.000001907348633f, 29999, 6839, 33306,
     "4E 75 2F 1A B7 82 1A 0D"},
    // Snap: 14200.91 steps is moved down to 14200.
    {"snap_down_14_2009", "USB", 1, -0.00007f, 14.2009f, 0.001f, 5, 0, 14.200000762939453f,
     23680, 2076, 26481, "4E 5C 80 08 1C 67 71 0D"},
    // Within 0.00001 MHz of the next point: 14201.005 steps gives 14201.
    {"snap_up_14_200995", "USB", 1, -0.00007f, 14.200995f, 0.001f, 5, 0, 14.201000213623047f,
     23680, 7533, 26481, "4E 5C 80 1D 6D 67 71 0D"},
    // A 10 Hz step takes the narrow margin: 700001.5 steps + 0.2 stays at 700001.
    {"step_10hz_narrow_margin", "AM", 0, 0, 7.000015f, 0.00001f, 0, 0, 7.00001f, 20799, 6880,
     30576, "4E 51 3F 1A E0 77 70 0D"},
    // A 20 Hz step takes the wide one: 350000.75 steps + 0.5 becomes 350001.
    {"step_20hz_wide_margin", "AM", 0, 0, 7.000015f, 0.00002f, 0, 0, 7.0000200271606445f,
     20799, 6935, 30576, "4E 51 3F 1B 17 77 70 0D"},
    // Words whose bytes are 0x0D and 0x00: coarse 20749 (0x510D), fine 12288
    // (0x3000) travel unchanged.
    {"bytes_0d_and_00", "AM", 0, 0, 6.876f, 0.001f, 0, 0, 6.87600040435791f, 20749, 12288,
     30576, "4E 51 0D 30 00 77 70 0D"},
};

LiveSettings Live(const TuningCase& c) {
  LiveSettings live;
  live.mode_name = c.mode;
  live.sideband_sign = c.sign;
  live.mode_offset = c.mode_offset;
  live.frequency = c.frequency;
  live.step = c.step;
  live.filter = c.filter;
  live.bfo_offset = c.bfo_offset;
  return live;
}

TEST(TuningWords, TableOfCases) {
  for (const TuningCase& c : kTuningCases) {
    SCOPED_TRACE(c.name);
    LiveSettings live = Live(c);
    VfoBank vfos;
    const TuningWords words = ComputeTuningWords(live, vfos);
    EXPECT_EQ(live.frequency, c.snapped);
    EXPECT_EQ(words.coarse, c.coarse);
    EXPECT_EQ(words.fine, c.fine);
    EXPECT_EQ(words.bfo, c.bfo);
    EXPECT_EQ(live.bfo_word, c.bfo);
    EXPECT_EQ(Hex(TuningCommand(words)), c.command);
    // A correction of nothing, in either unit, changes no byte.
    for (const FrequencyCorrection zero : {FrequencyCorrection{0, 0}, FrequencyCorrection{-0.0, 0},
                                           FrequencyCorrection{0, -0.0}}) {
      LiveSettings again = Live(c);
      VfoBank other;
      EXPECT_EQ(Hex(TuningCommand(ComputeTuningWords(again, other, zero))), c.command);
    }
  }
}

// The receiver's reference corrected: the words tune the dial frequency
// plus the correction, in the same double intermediate; the dial frequency,
// the VFO and the BFO word stay as without it. Worked from the formulas with
// single-precision stores.
TEST(TuningWords, ACorrectionMovesOnlyTheTunedFrequency) {
  struct Case {
    const char* name;
    std::size_t base;  // the row of the table above it corrects
    FrequencyCorrection correction;
    float fine;
    const char* command;
  } cases[] = {
      // 7.09875 + 0.00004 = 7.09879, stored 7.09878969; x 400 = 2839.5159,
      // 0.5159 x 13650 = 7041.7.
      {"am_plus_40_hz", 1, {40, 0}, 7041, "4E 51 67 1B 81 77 70 0D"},
      // 1.5 ppm of 14.20000076 MHz is 21.3 Hz: 14.20040226, x 400 =
      // 5680.16090, 0.16090 x 13650 = 2196.3.
      {"usb_plus_1_5_ppm", 0, {0, 1.5}, 2196, "4E 5C 80 08 94 67 71 0D"},
      // 7.02805 - 0.00003 = 7.02802, stored 7.02801991; x 400 = 2811.20796,
      // 0.20796 x 13650 = 2838.7.
      {"cw_minus_30_hz", 3, {-30, 0}, 2838, "4E 51 4B 0B 16 5C C7 0D"},
      // -2.5 ppm of 7.02999973 MHz is -17.57 Hz: 7.02803230, x 400 =
      // 2811.21292, 0.21292 x 13650 = 2906.4.
      {"cw_minus_2_5_ppm", 3, {0, -2.5}, 2906, "4E 51 4B 0B 5A 5C C7 0D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TuningCase& base = kTuningCases[c.base];
    LiveSettings live = Live(base);
    VfoBank vfos;
    const TuningWords words = ComputeTuningWords(live, vfos, c.correction);
    EXPECT_EQ(live.frequency, base.snapped);
    EXPECT_EQ(vfos.a.frequency, base.snapped);
    EXPECT_EQ(words.coarse, base.coarse);
    EXPECT_EQ(words.fine, c.fine);
    EXPECT_EQ(words.bfo, base.bfo);
    EXPECT_EQ(Hex(TuningCommand(words)), c.command);
  }
}

// A program's exact frequency takes the correction too, in whole fine units:
// AM 7.1 MHz, filter 0: 7098750 Hz x 5.46 = 38759175 units, 2839 steps of
// 13650 and 6825; 40 Hz more is 7098790 x 5.46 = 38759393.4, fine 7043.
TEST(TuningWords, AProgramsExactFrequencyIsCorrectedAlike) {
  struct Case {
    FrequencyCorrection correction;
    const char* command;
  } cases[] = {
      {{}, "4E 51 67 1A A9 77 70 0D"},
      {{0, 0}, "4E 51 67 1A A9 77 70 0D"},
      {{40, 0}, "4E 51 67 1B 83 77 70 0D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    LiveSettings live = Live(kTuningCases[1]);
    SetExactFrequency(live, 7100000);
    VfoBank vfos;
    EXPECT_EQ(Hex(TuningCommand(ComputeTuningWords(live, vfos, c.correction))), c.command);
    EXPECT_EQ(FrequencyHz(live), 7100000);
  }
}

TEST(TuningWords, ActiveVfoGetsSnappedFrequencyAndPreviousBfoWord) {
  LiveSettings live = Live(kTuningCases[0]);
  live.frequency = 14.2009f;
  live.bfo_word = 12345;
  live.tag = "B";
  VfoBank vfos;
  vfos.active = 'B';
  vfos.a.frequency = 1.39f;
  ComputeTuningWords(live, vfos);
  EXPECT_EQ(vfos.b.frequency, 14.200000762939453f);
  EXPECT_EQ(vfos.b.bfo_word, 12345.0f);
  EXPECT_EQ(live.bfo_word, 26481.0f);
  EXPECT_EQ(vfos.a.frequency, 1.39f);
}

// Failures of the computation, and what the live settings and the VFO keep.
TEST(TuningWords, FailuresAreRunTimeErrors) {
  struct Case {
    const char* name;
    float frequency, step, bfo_offset;
    ErrorNumber error;
    float frequency_after;  // live and VFO A: unchanged when the snap fails
  };
  const Case cases[] = {
      {"zero_step", 7.1f, 0, 0, ErrorNumber::kDivisionByZero, 7.1f},
      // (7.1 + 0.000002) / 1e-39 = 7.1e39 steps: beyond the single range
      // (3.4e38), so the count cannot be stored.
      {"step_count_overflows", 7.1f, 1e-39f, 0, ErrorNumber::kOverflow, 7.1f},
      // 1e38 x 400 = 4e40 for k, after the snap has stored 1e38.
      {"coarse_overflows", 1e38f, 1, 0, ErrorNumber::kOverflow, 1e38f},
      // AM: (3200 + 3e38) x 273 / 100 = 8.2e38 for the BFO word.
      {"bfo_word_overflows", 7.1f, 0.005f, 3e38f, ErrorNumber::kOverflow, 7.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveSettings live = Live(kTuningCases[1]);
    live.frequency = c.frequency;
    live.step = c.step;
    live.bfo_offset = c.bfo_offset;
    live.bfo_word = 30576;
    VfoBank vfos;
    vfos.a.frequency = c.frequency;
    try {
      ComputeTuningWords(live, vfos);
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.kind(), c.error);
    }
    EXPECT_EQ(live.frequency, c.frequency_after);
    EXPECT_EQ(vfos.a.frequency, c.frequency_after);
    EXPECT_EQ(live.bfo_word, 30576.0f);
  }
}

// The value, and the byte or the error number.
struct ByteCase {
  double value;
  int expected;  // the byte, or -error number
};

TEST(CommandBytes, RoundHalfEvenAndRange) {
  const ByteCase cases[] = {
      {0, 0},     {255, 255}, {13, 13},    {254.5, 254}, {22.5, 22},
      {-0.5, 0},  {255.5, -5}, {256, -5},  {-0.6, -5},   {40000, -6},
  };
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(c.value);
    try {
      EXPECT_EQ(static_cast<int>(CommandByte(c.value)), c.expected);
    } catch (const RunTimeError& e) {
      EXPECT_EQ(-e.number(), c.expected);
    }
  }
}

TEST(CommandTexts, EachSettingCommand) {
  ReceiverSettings s;
  s.filter = 33;
  s.mode_code = 48;
  s.agc_code = 50;
  s.volume = 0;
  s.line_level = 63;
  EXPECT_EQ(Hex(FilterCommand(s)), "57 21 0D");
  EXPECT_EQ(Hex(ModeCommand(s)), "4D 30 0D");
  EXPECT_EQ(Hex(AgcCommand(s)), "47 32 0D");
  EXPECT_EQ(Hex(VolumeCommand(s)), "56 7F 3F 0D");
  EXPECT_EQ(Hex(LineLevelCommand(s)), "41 7F 00 0D");
  s.filter = 0;
  s.volume = 40.5f;  // 63 - 40.5 = 22.5, sent as 22
  EXPECT_EQ(Hex(FilterCommand(s)), "57 00 0D");
  EXPECT_EQ(Hex(VolumeCommand(s)), "56 7F 16 0D");
}

TEST(CommandTexts, OutOfRangeBytesAreIllegalFunctionCall) {
  auto error_of = [](auto build) {
    try {
      build();
    } catch (const RunTimeError& e) {
      return e.number();
    }
    return 0;
  };
  ReceiverSettings s;
  s.volume = 64;  // 63 - 64 = -1
  EXPECT_EQ(error_of([&] { VolumeCommand(s); }), static_cast<int>(ErrorNumber::kIllegalFunctionCall));
  s.line_level = -200;  // 263
  EXPECT_EQ(error_of([&] { LineLevelCommand(s); }), static_cast<int>(ErrorNumber::kIllegalFunctionCall));
  s.mode_code = 300;
  EXPECT_EQ(error_of([&] { ModeCommand(s); }), static_cast<int>(ErrorNumber::kIllegalFunctionCall));
  // A word of 65536 has the high byte 256.
  EXPECT_EQ(error_of([] { TuningCommand({65536, 0, 0}); }), static_cast<int>(ErrorNumber::kIllegalFunctionCall));
  EXPECT_EQ(error_of([] { TuningCommand({20000, -1, 0}); }), static_cast<int>(ErrorNumber::kIllegalFunctionCall));
}

}  // namespace
}  // namespace korvanta
