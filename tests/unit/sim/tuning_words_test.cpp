// The "N" command's six bytes as the receiver reads them: 2.5 kHz steps over
// 18000, 13650 fine units a step, the BFO word at 2.73 a hertz over 8000 Hz,
// and the dial frequency with the fixed -1250 Hz taken back out.
#include <gtest/gtest.h>

#include <string>

#include "receiver_device.h"
#include "tuning_words.h"

namespace korvanta::sim {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

struct WordsCase {
  const char* name;
  std::string data;  // the six data bytes
  int coarse, fine, bfo;
  double synthesizer_hz;  // (coarse - 18000) * 2500 + fine * 2500 / 13650
  double correction_hz;   // bfo / 2.73 - 8000
};

TEST(TuningWords, SixBytesGiveTheSynthesizerAndTheCorrection) {
  const WordsCase cases[] = {
      // 5680 steps = 14 200 000 Hz; 2076 * 2500 / 13650 = 380.21978; 26481 / 2.73 = 9700.
      {"USB 14.2 MHz", Bytes({0x5C, 0x80, 0x08, 0x1C, 0x67, 0x71}), 23680, 2076, 26481,
       14200380.21978, 1700},
      // 2839 steps = 7 097 500 Hz; 6825 is half a step, 1250 Hz; 30576 / 2.73 = 11200.
      {"AM 7.1 MHz", Bytes({0x51, 0x67, 0x1A, 0xA9, 0x77, 0x70}), 20839, 6825, 30576, 7098750,
       3200},
      // 2838 steps = 7 095 000 Hz; 10756 * 2500 / 13650 = 1969.96337.
      {"LSB 7.1 MHz", Bytes({0x51, 0x66, 0x2A, 0x04, 0x67, 0x71}), 20838, 10756, 26481,
       7096969.96337, 1700},
      // 2799 steps = 6 997 500 Hz; 3003 * 2500 / 13650 = 550; 23751 / 2.73 = 8700.
      {"CW 7.0 MHz", Bytes({0x51, 0x3F, 0x0B, 0xBB, 0x5C, 0xC7}), 20799, 3003, 23751, 6998050,
       700},
      // The base itself: no steps, and 21840 / 2.73 is exactly the 8000 Hz base.
      {"bottom", Bytes({0x46, 0x50, 0x00, 0x00, 0x55, 0x50}), 18000, 0, 21840, 0, 0},
      // 13650 fine units are one whole step.
      {"a whole step fine", Bytes({0x46, 0x50, 0x35, 0x52, 0x82, 0x1A}), 18000, 13650, 33306,
       2500, 4200},
      // 12000 steps = 30 MHz.
      {"30 MHz", Bytes({0x75, 0x30, 0x00, 0x00, 0x77, 0x70}), 30000, 0, 30576, 30000000, 3200},
  };
  for (const auto& c : cases) {
    const ReceivedWords words = WordsOfBytes(c.data);
    EXPECT_EQ(words.coarse, c.coarse) << c.name;
    EXPECT_EQ(words.fine, c.fine) << c.name;
    EXPECT_EQ(words.bfo, c.bfo) << c.name;
    EXPECT_NEAR(SynthesizerHz(words), c.synthesizer_hz, 0.001) << c.name;
    EXPECT_NEAR(BfoCorrectionHz(words), c.correction_hz, 1e-6) << c.name;
  }
}

struct DialCase {
  const char* name;
  std::string mode_command;  // empty: no "M" before the "N"
  std::string data;
  double dial_hz;
};

TEST(TuningWords, TheDeviceTunesToTheDialFrequencyOfTheWords) {
  const DialCase cases[] = {
      // 14 200 380.21978 + 1250 - (-70) - 1700.
      {"USB", "M1\r\r", Bytes({0x5C, 0x80, 0x08, 0x1C, 0x67, 0x71}), 14200000.21978},
      // 7 098 750 + 1250; AM takes no correction.
      {"AM", "M0\r\r", Bytes({0x51, 0x67, 0x1A, 0xA9, 0x77, 0x70}), 7100000},
      // 7 096 969.96337 + 1250 - (-80) + 1700.
      {"LSB", "M2\r\r", Bytes({0x51, 0x66, 0x2A, 0x04, 0x67, 0x71}), 7099999.96337},
      // 6 998 050 + 1250 + 700.
      {"CW", "M3\r\r", Bytes({0x51, 0x3F, 0x0B, 0xBB, 0x5C, 0xC7}), 7000000},
      // Before any mode only the fixed offset comes off: 14 200 380.21978 + 1250.
      {"no mode yet", "", Bytes({0x5C, 0x80, 0x08, 0x1C, 0x67, 0x71}), 14201630.21978},
      // The lowest dial frequency is the fixed offset above the base.
      {"AM bottom", "M0\r\r", Bytes({0x46, 0x50, 0x00, 0x00, 0x55, 0x50}), 1250},
  };
  for (const auto& c : cases) {
    ReceiverDevice device;
    device.Feed(c.mode_command + "N" + c.data + "\r\r");
    ASSERT_TRUE(device.state().tuned) << c.name;
    EXPECT_NEAR(device.state().tuned_mhz * 1e6, c.dial_hz, 0.001) << c.name;
    const std::optional<ReceiverMode> mode = ModeOfNumber(device.state().mode);
    EXPECT_NEAR(DialHz(WordsOfBytes(c.data), mode), c.dial_hz, 0.001) << c.name;
  }
}

TEST(TuningWords, TheModeInForceWhenTheWordsArriveDecidesTheDial) {
  // The same USB words read again after a switch to LSB: the BFO's 1700 Hz
  // now goes the other way and the offset is -80: 14 200 380.21978 + 1250 +
  // 80 + 1700.
  ReceiverDevice device;
  const std::string tune = "N" + Bytes({0x5C, 0x80, 0x08, 0x1C, 0x67, 0x71}) + "\r\r";
  device.Feed("M1\r\r" + tune);
  EXPECT_NEAR(device.state().tuned_mhz * 1e6, 14200000.21978, 0.001);
  device.Feed("M2\r\r");
  EXPECT_NEAR(device.state().tuned_mhz * 1e6, 14200000.21978, 0.001);  // unchanged until "N"
  device.Feed(tune);
  EXPECT_NEAR(device.state().tuned_mhz * 1e6, 14203410.21978, 0.001);
}

}  // namespace
}  // namespace korvanta::sim
