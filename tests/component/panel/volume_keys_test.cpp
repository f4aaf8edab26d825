// The volume keys after a fractional V answer: every session of V answers
// and Home, End and Esc runs on to Q, with or without a receiver, and each
// volume the receiver can be sent stands as the keys made it.
#include <vector>

#include "program_fixture.h"

namespace korvanta::testing {
namespace {

struct VolumeSession {
  const char* what;
  const char* answer;             // typed at V
  std::vector<std::string> keys;  // then these, one after another
  // What stands after "V)olume    = " before Q, worked out by hand: a line
  // update writes only the label and the value with one trailing blank, so
  // a shorter value leaves the end of a longer one ("63 5" after 63.5).
  const char* value;
  int volume_byte;                // the receiver's last V byte: 63 less the volume, rounded
};

// Bytes worked out by hand: 63 - 63.5 = -0.5 rounds to 0 (halves to even);
// 63 - 64.5 would be -1.5, out of range, so the key lands on 63 (byte 0).
const VolumeSession kSessions[] = {
    {"62.5, Home once: 63.5 is kept", "62.5", {keys::kHome}, " 63.5", 0},
    {"62.5, Home twice: the top", "62.5", {keys::kHome, keys::kHome}, " 63 5", 0},
    {"62.5, Home three times", "62.5", {keys::kHome, keys::kHome, keys::kHome}, " 63 5", 0},
    {"62.5, Home twice, End", "62.5", {keys::kHome, keys::kHome, keys::kEnd}, " 62 5", 1},
    {"62.6, Home: 63.6 cannot be sent", "62.6", {keys::kHome}, " 63 6", 0},
    {"62.4, Home twice", "62.4", {keys::kHome, keys::kHome}, " 63 4", 0},
    {"62.4, Home once: 63.4 is kept", "62.4", {keys::kHome}, " 63.4", 0},
    {"63, Home: clamped as described", "63", {keys::kHome}, " 63", 0},
    {"62.5, Home, Esc mutes, Esc restores 63.5", "62.5", {keys::kHome, keys::kEsc, keys::kEsc}, " 63.5", 0},
    {"62.5, Home, Esc, Home twice while muted, Esc", "62.5",
     {keys::kHome, keys::kEsc, keys::kHome, keys::kHome, keys::kEsc}, " 63.5", 0},
    {"0.5, End: -0.5 is kept (byte 63.5 rounds to 64)", "0.5", {keys::kEnd}, "-.5", 64},
    {"0.5, End twice: -1.5", "0.5", {keys::kEnd, keys::kEnd}, "-1.5", 64},
    {"0.5, End, Esc: nothing muted below 0, so 40", "0.5", {keys::kEnd, keys::kEsc}, " 40", 23},
    {"0.5, Home: 1.5", "0.5", {keys::kHome}, " 1.5", 62},
};

// Past the bottom it takes 193 End keys from 0.5 to reach -192.5, whose byte
// 255.5 rounds to 256: that key lands on 0 instead.
VolumeSession EndsToTheBottom(int count, const char* value, int byte) {
  return {"0.5, many End keys", "0.5", std::vector<std::string>(count, keys::kEnd), value, byte};
}

void RunSession(const VolumeSession& s, bool with_receiver) {
  SCOPED_TRACE(std::string(s.what) + (with_receiver ? ", receiver" : ", no receiver"));
  TestRig rig(with_receiver ? sim::DeviceOptions{} : Silent());
  ScriptAfterStartUp(rig);
  rig.terminal.Key("V", kGap);
  rig.terminal.Type(s.answer);
  for (const std::string& key : s.keys) rig.terminal.Key(key, kGap);
  std::string row12;
  rig.terminal.Do([&] { row12 = rig.Trimmed(12); }, kGap);
  rig.terminal.Key("Q", kGap);
  const std::optional<ProgramEnd> end = RunToTheEnd(rig);
  ASSERT_TRUE(end.has_value()) << "the keys ran out before Q ended the run";
  EXPECT_EQ(end->status, 0) << end->error_line;
  std::string expected = std::string(" V)olume    = ") + s.value;
  expected.resize(26, ' ');
  EXPECT_EQ(row12, expected + "Home/End  Esc to MUTE");
  EXPECT_EQ(rig.program.link.ReceiverKnown(), with_receiver) << "a failure dropped the receiver";
  if (with_receiver) {
    EXPECT_EQ(rig.port.device().state().volume_byte, s.volume_byte);
  }
}

TEST(VolumeKeys, NoSessionOfVAnswersAndVolumeKeysEndsTheRun) {
  for (const VolumeSession& s : kSessions) {
    RunSession(s, true);
    RunSession(s, false);
  }
}

TEST(VolumeKeys, EndKeysFromAFractionStopAtTheLastSendableVolume) {
  // -191.5 is sent as 254.5, which rounds to 254; the next End would be 256.
  for (const VolumeSession& s : {EndsToTheBottom(192, "-191.5", 254),
                                 EndsToTheBottom(193, " 0 1.5", 63)}) {
    RunSession(s, true);
    RunSession(s, false);
  }
}

}  // namespace
}  // namespace korvanta::testing
