// The simulated receiver's decoder: commands by their fixed lengths, with raw
// data bytes, and the answers to "?", "X" and stray carriage returns.
#include <gtest/gtest.h>

#include <string>

#include <cstdio>

#include "receiver_device.h"
#include "test_rig.h"

namespace korvanta::sim {
namespace {

using korvanta::testing::Hex;

// Builds the string byte by byte, so zero bytes are kept; a C string would end at the first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// The two worked tuning commands: USB at 14.2 MHz, AM at 7.1 MHz (filter 0).
const std::string kUsb14200 = Bytes({0x4E, 0x5C, 0x80, 0x08, 0x1C, 0x67, 0x71, 0x0D, 0x0D});
// After the "N" come three words, high byte first: 0x5167 is 20839, 0x1AA9 is 6825 and 0x7770 is
// 30576. The first CR ends the command and the second is a bare one.
const std::string kAm7100 = Bytes({0x4E, 0x51, 0x67, 0x1A, 0xA9, 0x77, 0x70, 0x0D, 0x0D});

struct CommandCase {
  const char* name;
  std::string bytes;
  // -1 stands for a setting that no command has reached yet, so each row also shows which fields
  // must stay untouched.
  int filter, mode, volume_byte, line_byte, agc;
};

// The decoder must go by the length of each command and not look for the next CR. In 57 0D 0D 0D
// the first 0D is the filter number 13, the second ends the command and the third is the bare CR
// that earns the "Z". Splitting at the first CR would lose the number. The bare CR is counted
// under unknown, not under commands.
TEST(ReceiverDevice, DecodesEachSettingCommandIntoItsState) {
  const CommandCase cases[] = {
      {"filter 33", Bytes({0x57, 0x21, 0x0D, 0x0D}), 33, -1, -1, -1, -1},
      {"filter 13 is a CR data byte", Bytes({0x57, 0x0D, 0x0D, 0x0D}), 13, -1, -1, -1, -1},
      {"filter 0 is a zero byte", Bytes({0x57, 0x00, 0x0D, 0x0D}), 0, -1, -1, -1, -1},
      {"mode USB", Bytes({0x4D, 0x31, 0x0D, 0x0D}), -1, 1, -1, -1, -1},
      {"mode CW", Bytes({0x4D, 0x33, 0x0D, 0x0D}), -1, 3, -1, -1, -1},
      {"volume 48", Bytes({0x56, 0x7F, 0x0F, 0x0D, 0x0D}), -1, -1, 15, -1, -1},
      {"volume byte 0x58", Bytes({0x56, 0x7F, 0x58, 0x0D, 0x0D}), -1, -1, 0x58, -1, -1},
      {"volume byte CR", Bytes({0x56, 0x7F, 0x0D, 0x0D, 0x0D}), -1, -1, 13, -1, -1},
      {"line level 0", Bytes({0x41, 0x7F, 0x3F, 0x0D, 0x0D}), -1, -1, -1, 0x3F, -1},
      {"line level 63", Bytes({0x41, 0x7F, 0x00, 0x0D, 0x0D}), -1, -1, -1, 0, -1},
      {"AGC medium", Bytes({0x47, 0x32, 0x0D, 0x0D}), -1, -1, -1, -1, 2},
  };
  for (const auto& c : cases) {
    ReceiverDevice device;
    // The second CR of every command is a bare CR: one "Z" CR, nothing else.
    EXPECT_EQ(device.Feed(c.bytes), "Z\r") << c.name;
    const DeviceState& s = device.state();
    EXPECT_EQ(s.filter, c.filter) << c.name;
    EXPECT_EQ(s.mode, c.mode) << c.name;
    EXPECT_EQ(s.volume_byte, c.volume_byte) << c.name;
    EXPECT_EQ(s.line_byte, c.line_byte) << c.name;
    EXPECT_EQ(s.agc, c.agc) << c.name;
    EXPECT_EQ(s.commands, 1) << c.name;
    EXPECT_EQ(s.strength_queries, 0) << c.name;
    EXPECT_EQ(s.unknown, 1) << c.name;
  }
}

// The data holds 0x58, the letter "X", as well as zero and CR. Taken as commands, these bytes
// would start strength queries or end the tuning early; the counts of 0 queries and 1 bare CR show
// that all six were read as data.
TEST(ReceiverDevice, TuningWordsWithZeroCrAndXBytesAreTakenWhole) {
  ReceiverDevice device;
  EXPECT_EQ(device.Feed(Bytes({0x4E, 0x58, 0x0D, 0x00, 0x58, 0x0D, 0x00, 0x0D, 0x0D})), "Z\r");
  EXPECT_EQ(device.state().coarse, 0x580D);
  EXPECT_EQ(device.state().fine, 0x0058);
  EXPECT_EQ(device.state().bfo, 0x0D00);
  EXPECT_EQ(device.state().strength_queries, 0);
  EXPECT_EQ(device.state().unknown, 1);
}

// A half-received command must be kept from one Feed call to the next. The 31 bytes are six
// commands of 4, 4, 9, 5, 5 and 4 bytes, and the second CR of each gives one "Z", so six come
// back.
TEST(ReceiverDevice, TheFullResendFedOneByteAtATimeGivesTheSameState) {
  const std::string resend = Bytes({0x57, 0x21, 0x0D, 0x0D, 0x4D, 0x30, 0x0D, 0x0D}) + kAm7100 +
                             Bytes({0x56, 0x7F, 0x0F, 0x0D, 0x0D, 0x41, 0x7F, 0x3F, 0x0D, 0x0D,
                                    0x47, 0x32, 0x0D, 0x0D});
  ASSERT_EQ(resend.size(), 31u);
  ReceiverDevice device;
  std::string answers;
  for (char c : resend) answers += device.Feed(std::string(1, c));
  EXPECT_EQ(answers, "Z\rZ\rZ\rZ\rZ\rZ\r");
  const DeviceState& s = device.state();
  EXPECT_EQ(s.commands, 6);
  EXPECT_EQ(s.filter, 33);
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.coarse, 20839);
  EXPECT_EQ(s.fine, 6825);
  EXPECT_EQ(s.bfo, 30576);
  EXPECT_EQ(s.volume_byte, 15);
  EXPECT_EQ(s.line_byte, 63);
  EXPECT_EQ(s.agc, 2);
}

struct TuningCase {
  const char* name;
  std::string mode_command;
  std::string tuning_command;
  double tuning_mhz;  // (coarse - 18000) / 400 + fine / 5460000
  double dial_mhz;
};

TEST(ReceiverDevice, RecoversTheDialFrequencyFromTheWords) {
  const TuningCase cases[] = {
      // 5680 / 400 + 2076 / 5460000; BFO 26481 carries 1700 Hz.
      {"USB 14.2", "M1\r\r", kUsb14200, 14.2003802198, 14.2},
      // 2839 / 400 + 6825 / 5460000; AM has no sideband correction.
      {"AM 7.1", "M0\r\r", kAm7100, 7.09875, 7.1},
      // 2838 / 400 + 10756 / 5460000; LSB: offset -0.00008, correction -1700 Hz.
      {"LSB 7.1", "M2\r\r", Bytes({0x4E, 0x51, 0x66, 0x2A, 0x04, 0x67, 0x71, 0x0D, 0x0D}),
       7.0969699634, 7.1},
  };
  for (const auto& c : cases) {
    ReceiverDevice device;
    // The mode goes first because the dial frequency is worked out from the words and the mode
    // together. A mode alone does not make the receiver tuned.
    device.Feed(c.mode_command);
    EXPECT_FALSE(device.state().tuned) << c.name;
    device.Feed(c.tuning_command);
    EXPECT_TRUE(device.state().tuned) << c.name;
    EXPECT_NEAR(device.state().tuning_mhz, c.tuning_mhz, 1e-9) << c.name;
    // The words hold whole steps, so the dial frequency comes back only nearly; 2e-6 MHz allows 2
    // Hz for that.
    EXPECT_NEAR(device.state().tuned_mhz, c.dial_mhz, 2e-6) << c.name;
  }
}

TEST(ReceiverDevice, IdentificationIsAnsweredWithItsVersionLineOnly) {
  ReceiverDevice device;
  EXPECT_EQ(device.Feed("?\r"), "VER 1066\r");
  EXPECT_EQ(device.state().identifications, 1);

  DeviceOptions options;
  options.identification = "VER 1100\r";
  ReceiverDevice other(options);
  // The query is complete only with its CR, so the "?" alone gives no answer.
  EXPECT_EQ(other.Feed("?"), "");
  EXPECT_EQ(other.Feed("\r"), "VER 1100\r");
}

// The first CR ends the query and brings the four-byte answer; the second is a bare CR and adds 5A
// 0D. Noise is set to 0 and the station lies on the tuned frequency, so the strength is exactly
// 1000: high byte 07, low byte 104 or 0x68.
TEST(ReceiverDevice, StrengthQueryWithTwoCarriageReturnsGivesSixBytes) {
  DeviceOptions options;
  options.stations = {{7.1, 1000}};
  options.noise = 0;
  ReceiverDevice device(options);
  device.Feed(Bytes({0x57, 0x00, 0x0D}));  // filter 0, 6000 Hz
  device.Feed(kAm7100);
  // 1000 = 7 * 128 + 104.
  EXPECT_EQ(Hex(device.Feed("X\r\r")), "58 07 68 0D 5A 0D");
  EXPECT_EQ(device.state().strength_queries, 1);
}

// The high byte is the value divided by 128, held at 255, and the low byte is what remains, also
// held at 255. For 32800 the rest is 32800 - 32640 = 160, or A0. Values from 32895 up therefore
// all look alike, and negative ones are sent as 0.
TEST(ReceiverDevice, StrengthAnswerSplitsTheValueBy128) {
  const struct {
    int value;
    const char* hex;
  } cases[] = {
      {0, "58 00 00 0D"},       {1, "58 00 01 0D"},     {127, "58 00 7F 0D"},
      {128, "58 01 00 0D"},     {129, "58 01 01 0D"},   {32767, "58 FF 7F 0D"},
      // Above 255 * 128 + 127 the low byte runs on up to 255.
      {32800, "58 FF A0 0D"},   {32895, "58 FF FF 0D"}, {40000, "58 FF FF 0D"},
      {-5, "58 00 00 0D"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Hex(ReceiverDevice::StrengthAnswer(c.value)), c.hex) << c.value;
}

// The switch affects only the "Z" replies. Both the bare CR and "Q12" are counted as unknown
// either way. "G3" ends with a single CR, so the one "Z" in the second answer comes from "Q12".
TEST(ReceiverDevice, BareCrAndUnknownCommandsAnswerZOnlyWhenSwitchedOn) {
  for (bool answer : {true, false}) {
    DeviceOptions options;
    options.answer_bare_cr = answer;
    ReceiverDevice device(options);
    const std::string z = answer ? "Z\r" : "";
    EXPECT_EQ(device.Feed("\r"), z) << answer;
    // An unknown command is skipped to its CR; what follows is decoded.
    EXPECT_EQ(device.Feed("Q12\rG3\r"), z) << answer;
    EXPECT_EQ(device.state().agc, 3) << answer;
    EXPECT_EQ(device.state().unknown, 2) << answer;
    // A query still gets its answer.
    EXPECT_EQ(device.Feed("?\r"), "VER 1066\r") << answer;
  }
}

// Silence suppresses the replies but not the decoding: settings still change and queries are still
// counted.
TEST(ReceiverDevice, SilentReceiverObeysButNeverAnswers) {
  DeviceOptions options;
  options.silent = true;
  ReceiverDevice device(options);
  EXPECT_EQ(device.Feed("?\r"), "");
  EXPECT_EQ(device.Feed("X\r\r"), "");
  EXPECT_EQ(device.Feed("M3\r\r"), "");
  EXPECT_EQ(device.state().mode, 3);
  EXPECT_EQ(device.state().identifications, 1);
  EXPECT_EQ(device.state().strength_queries, 1);
}

// Both devices start from the same default seed, so their first answers agree. The random sequence
// moves on with each answer, which is why the second one from the same device differs.
TEST(ReceiverDevice, GarbageAnswersQueriesWithRandomBytesBySeed) {
  DeviceOptions options;
  options.garbage = true;
  ReceiverDevice a(options), b(options);
  const std::string first = a.Feed("?\r");
  EXPECT_GE(first.size(), 5u);
  EXPECT_NE(first, "VER 1066\r");
  EXPECT_EQ(b.Feed("?\r"), first);  // same seed, same bytes
  EXPECT_NE(a.Feed("?\r"), first);
}

}  // namespace
}  // namespace korvanta::sim
