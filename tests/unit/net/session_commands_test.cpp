// Commands through a session to a fake panel: the bytes answered and the
// calls made, for each served command and for what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_rig_control.h"
#include "net/client_session.h"
#include "net/dump_state.h"

namespace korvanta::net {
namespace {

using testing::FakeRigControl;
using Calls = std::vector<std::string>;

std::string Answers(FakeRigControl& rig, const std::string& input) {
  ClientSession session(rig);
  session.Receive(input);
  return std::string(session.Output());
}

struct Case {
  std::string input;
  std::string output;
  Calls calls;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    FakeRigControl rig;  // 7.1 MHz USB 2400, VFO A, AF 0.5, MEDIUM, 600 Hz, raw 501
    EXPECT_EQ(Answers(rig, c.input), c.output);
    EXPECT_EQ(rig.calls, c.calls);
  }
}

TEST(SessionCommands, FrequencyModeAndVfo) {
  RunCases({
      {"f\n", "7100000\n", {}},
      {"F 7050000\n", "RPRT 0\n", {"SetFrequencyHz 7050000"}},
      {"\\set_freq 7.05e6\n", "RPRT 0\n", {"SetFrequencyHz 7050000"}},
      {"F 7050000.6\n", "RPRT 0\n", {"SetFrequencyHz 7050001"}},  // nearest Hz
      {"F 100000\n", "RPRT 0\n", {"SetFrequencyHz 100000"}},
      {"F 30000000\n", "RPRT 0\n", {"SetFrequencyHz 30000000"}},
      {"F 99999\n", "RPRT -1\n", {}},
      {"F 30000001\n", "RPRT -1\n", {}},
      {"F abc\n", "RPRT -1\n", {}},
      {"m\n", "USB\n2400\n", {}},
      {"M CW 500\n", "RPRT 0\n", {"SetMode 3 500"}},
      {"M LSB 0\n", "RPRT 0\n", {"SetMode 2 2400"}},  // 0: the mode's normal width
      {"M AM 0\n", "RPRT 0\n", {"SetMode 0 8000"}},
      {"M USB -1\n", "RPRT 0\n", {"SetMode 1 0"}},  // -1: keep the filter
      {"M FM 15000\n", "RPRT -1\n", {}},
      {"M USB abc\n", "RPRT -1\n", {}},
      {"M USB -2\n", "RPRT -1\n", {}},
      {"v\n", "VFOA\n", {}},
      {"V VFOB\n", "RPRT 0\n", {"SetVfo B"}},
      {"\\set_vfo VFOA\n", "RPRT 0\n", {"SetVfo A"}},
      {"V currVFO\n", "RPRT 0\n", {}},
      {"V Main\n", "RPRT -1\n", {}},
      {"s\n", "0\nVFOA\n", {}},
  });
}

TEST(SessionCommands, Levels) {
  RunCases({
      {"l AF\n", "0.500000\n", {}},
      {"L AF 0.25\n", "RPRT 0\n", {"SetAfLevel 0.250000"}},
      {"L AF 1.5\n", "RPRT -1\n", {}},
      {"L AF abc\n", "RPRT -1\n", {}},
      {"l AGC\n", "5\n", {}},                               // MEDIUM
      {"L AGC 2\n", "RPRT 0\n", {"SetAgcSpeed 2"}},         // FAST
      {"L AGC 3\n", "RPRT 0\n", {"SetAgcSpeed 0"}},         // SLOW
      {"\\set_level AGC 5\n", "RPRT 0\n", {"SetAgcSpeed 1"}},  // MEDIUM
      {"L AGC 1\n", "RPRT -1\n", {}},                       // SUPERFAST: not here
      {"l CWPITCH\n", "600\n", {}},
      {"L CWPITCH 700\n", "RPRT 0\n", {"SetCwPitchHz 700"}},
      {"l STRENGTH\n", "0\n", {}},  // raw 501 is S9
      {"l RAWSTR\n", "501\n", {}},
      {"+l STRENGTH\n", "get_level: STRENGTH\n0\nRPRT 0\n", {}},
      {"L STRENGTH 1\n", "RPRT -11\n", {}},
      {"l RF\n", "RPRT -11\n", {}},
      {"L RF 0.5\n", "RPRT -11\n", {}},
  });
}

TEST(SessionCommands, InformationAndWhatIsNotServed) {
  RunCases({
      {"_\n", "RX-320 ROM 1.06\n", {}},
      {"\\get_powerstat\n", "1\n", {}},
      {"\\get_lock_mode\n", "0\n", {}},
      {"\\chk_vfo\n", "0\n", {}},
      {"T 1\n", "RPRT -11\n", {}},
      {"+t\n", "get_ptt:\nRPRT -11\n", {}},
      {"\\dump_caps\n", "RPRT -11\n", {}},
      {"@\n", "RPRT -11\n", {}},
      {"\\foo f\n", "RPRT -11\n", {}},
      {"fm\n", "7100000\nUSB\n2400\n", {}},
      {"f +m\n", "7100000\nget_mode:\nMode: USB\nPassband: 2400\nRPRT 0\n", {}},
      {"+F 7100000 M USB 2400\n", "set_freq: 7100000\nRPRT 0\nRPRT 0\n",
       {"SetFrequencyHz 7100000", "SetMode 1 2400"}},
  });
}

TEST(SessionCommands, WhileBusySetsAreRejectedAndGetsAnswered) {
  FakeRigControl rig;
  rig.sets_allowed = false;
  EXPECT_EQ(Answers(rig, "F 7050000\nM USB 2400\nV VFOB\nL AF 0.5\nL AGC 3\nf\nF 1\n"),
            "RPRT -9\nRPRT -9\nRPRT -9\nRPRT -9\nRPRT -9\n7100000\nRPRT -1\n");
  EXPECT_TRUE(rig.calls.empty());
}

TEST(SessionCommands, ThePanelsErrorCodeIsAnswered) {
  FakeRigControl rig;
  rig.set_result = -1;
  EXPECT_EQ(Answers(rig, "L CWPITCH 5000\n+F 7050000\n"), "RPRT -1\nset_freq: 7050000\nRPRT -1\n");
  EXPECT_EQ(rig.calls, (Calls{"SetCwPitchHz 5000", "SetFrequencyHz 7050000"}));
  EXPECT_EQ(rig.frequency_hz, 7'100'000);
}

TEST(SessionCommands, NoStrengthReadingIsNotAvailable) {
  FakeRigControl rig;
  rig.raw_strength.reset();
  EXPECT_EQ(Answers(rig, "l STRENGTH\nl RAWSTR\n;l STRENGTH\n"),
            "RPRT -11\nRPRT -11\nget_level: STRENGTH;RPRT -11\n");
}

TEST(SessionCommands, InfoIsOneLine) {
  FakeRigControl rig;
  rig.info = "RX-320\nROM 1.06\r";
  EXPECT_EQ(Answers(rig, "+_\n"), "get_info:\nInfo: RX-320 ROM 1.06 \nRPRT 0\n");
}

TEST(SessionCommands, DumpStateCarriesKeysAfterChkVfo) {
  FakeRigControl rig;
  EXPECT_EQ(Answers(rig, "\\dump_state\n"), DumpStateText(false));
  EXPECT_EQ(Answers(rig, "\\chk_vfo\n\\dump_state\n"), "0\n" + DumpStateText(true));
  EXPECT_EQ(Answers(rig, "+\\dump_state\n"), "dump_state:\n" + DumpStateText(false) + "RPRT 0\n");
}

}  // namespace
}  // namespace korvanta::net
