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
      {"\\set_vfo VFOB\n", "RPRT 0\n", {"SetVfo B"}},
      {"V currVFO\n", "RPRT 0\n", {}},
      {"V VFOA\n", "RPRT 0\n", {}},  // the VFO in use: nothing happens
      {"V Main\n", "RPRT 0\n", {}},
      {"V Sub\n", "RPRT -1\n", {}},
      {"s\n", "0\nVFOA\n", {}},
      {"+s\n", "get_split_vfo:\nSplit: 0\nTX VFO: VFOA\nRPRT 0\n", {}},
      {"t\n", "0\n", {}},  // receive only
      {"+t\n", "get_ptt:\nPTT: 0\nRPRT 0\n", {}},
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
      {"AOS\n", "RPRT 0\n", {}},  // a satellite pass begins: nothing to do
      {"LOS\n", "RPRT 0\n", {}},
      {"+LOS\n", "LOS:\nRPRT 0\n", {}},
      {"AOS f\n", "RPRT 0\n7100000\n", {}},
      {"A 1\n", "RPRT -11\n", {}},  // set_trn itself is still not served
      {"\\get_vfo_list\n", "VFOA VFOB\n", {}},
      {"+\\get_vfo_list\n", "get_vfo_list:\nVFOs: VFOA VFOB\nRPRT 0\n", {}},
      // The fake's filters are 6000, 2400, 500 and 8000 Hz; each mode's
      // normal width with the next narrower and wider filter.
      {"\\get_modes\n",
       "AM CW USB LSB\nBandwidths:\n"
       "\tAM\tNormal: 8.0000 kHz,\tNarrow: 6.0000 kHz,\tWide: 0.0 Hz\n"
       "\tCW\tNormal: 525.0 Hz,\tNarrow: 500.0 Hz,\tWide: 2.4000 kHz\n"
       "\tUSB\tNormal: 2.4000 kHz,\tNarrow: 500.0 Hz,\tWide: 6.0000 kHz\n"
       "\tLSB\tNormal: 2.4000 kHz,\tNarrow: 500.0 Hz,\tWide: 6.0000 kHz\n",
       {}},
      // VFO A in use at 7.1 MHz USB 2400; B's record 14.2 MHz AM 6000. The
      // CRC is zlib's crc32 of the lines before it, worked out with python3.
      {"\\get_rig_info\n",
       "VFO=VFOA Freq=7100000 Mode=USB Width=2400 RX=1 TX=1\n"
       "VFO=VFOB Freq=14200000 Mode=AM Width=6000 RX=0 TX=0\n"
       "Split=0 SatMode=0\nRig=RX-320\nApp=KORVANTA\nVersion=20210506 1.0.0\n"
       "CRC=0x0127cd6f\n\n",
       {}},
      {"@\n", "RPRT -11\n", {}},
      {"\\foo f\n", "RPRT -11\n", {}},
      {"fm\n", "7100000\nUSB\n2400\n", {}},
      {"f +m\n", "7100000\nget_mode:\nMode: USB\nPassband: 2400\nRPRT 0\n", {}},
      {"+F 7100000 M USB 2400\n", "set_freq: 7100000\nRPRT 0\nRPRT 0\n",
       {"SetFrequencyHz 7100000", "SetMode 1 2400"}},
  });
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
  rig.strength_db.reset();
  EXPECT_EQ(Answers(rig, "l STRENGTH\nl RAWSTR\n;l STRENGTH\n"),
            "RPRT -11\nRPRT -11\nget_level: STRENGTH;RPRT -11\n");
}

TEST(SessionCommands, InfoIsOneLine) {
  FakeRigControl rig;
  rig.info = "RX-320\nROM 1.06\r";
  EXPECT_EQ(Answers(rig, "+_\n"), "get_info:\nInfo: RX-320 ROM 1.06 \nRPRT 0\n");
}

TEST(SessionCommands, DumpStateTheSameAskedChkVfoOrNot) {
  FakeRigControl rig;
  const std::string dump = DumpStateText(rig.facts);
  EXPECT_EQ(dump.substr(dump.size() - 5), "done\n");
  EXPECT_EQ(Answers(rig, "\\dump_state\n"), dump);
  EXPECT_EQ(Answers(rig, "\\chk_vfo\n\\dump_state\n"), "0\n" + dump);
  EXPECT_EQ(Answers(rig, "+\\dump_state\n"), "dump_state:\n" + dump + "RPRT 0\n");
}

TEST(SessionCommands, DumpCapsListsThePanelsFiltersAndEndsWithItsReport) {
  FakeRigControl rig;
  const std::string caps = Answers(rig, "\\dump_caps\n");
  EXPECT_EQ(caps.substr(0, 27), "Caps dump for model: 16003\n");
  EXPECT_NE(caps.find("Filters:\n"
                      "\t500.0 Hz:   \tAM CW USB LSB \n"
                      "\t2.4000 kHz:   \tAM CW USB LSB \n"
                      "\t6.0000 kHz:   \tAM CW USB LSB \n"
                      "\t8.0000 kHz:   \tAM CW USB LSB \n"
                      "Bandwidths:\n"),
            std::string::npos);
  EXPECT_NE(caps.find("Tuning steps:\n\t10.0 Hz:   \tAM CW USB LSB \n"
                      "\t1.0000 kHz:   \tAM CW USB LSB \nFilters:"),
            std::string::npos);
  EXPECT_NE(caps.find("Can set VFO:\tN\nCan get VFO:\tY\n"), std::string::npos);
  const std::string end = "Overall backend warnings: 0\nRPRT 0\n";
  EXPECT_EQ(caps.substr(caps.size() - end.size()), end);
}

// A VFO name in front of the arguments is taken whatever \chk_vfo said:
// the VFO in use acts, the other VFO's record is read but never set.
TEST(SessionCommands, VfoNamesBeforeTheArguments) {
  RunCases({
      {"F VFOA 7074000\n", "RPRT 0\n", {"SetFrequencyHz 7074000"}},
      {"F currVFO 7074000\n", "RPRT 0\n", {"SetFrequencyHz 7074000"}},
      {"\\set_freq VFOA 7074000\n", "RPRT 0\n", {"SetFrequencyHz 7074000"}},
      {"F VFOB 7074000\n", "RPRT -1\n", {}},
      {"F Sub 7074000\n", "RPRT -1\n", {}},
      {"f VFOA\n", "7100000\n", {}},
      {"f currVFO\n", "7100000\n", {}},
      {"f VFOB\n", "14200000\n", {}},
      {"f MEM\n", "RPRT -1\n", {}},
      {"+f VFOA\n", "get_freq: VFOA\nFrequency: 7100000\nRPRT 0\n", {}},
      {"M VFOA CW 500\n", "RPRT 0\n", {"SetMode 3 500"}},
      {"M VFOB CW 500\n", "RPRT -1\n", {}},
      {"m VFOA\n", "USB\n2400\n", {}},
      {"m VFOB\n", "AM\n6000\n", {}},
      {"L VFOA AF 0.25\n", "RPRT 0\n", {"SetAfLevel 0.250000"}},
      {"L VFOB AF 0.25\n", "RPRT -1\n", {}},
      {"l currVFO AF\n", "0.500000\n", {}},
      {"s VFOA\n", "0\nVFOA\n", {}},
      {"\\get_vfo_info VFOA\n", "7100000\nUSB\n2400\n0\n0\n", {}},
      {"\\get_vfo_info VFOB\n", "14200000\nAM\n6000\n0\n0\n", {}},
      {"\\get_vfo_info\n", "7100000\nUSB\n2400\n0\n0\n", {}},  // the VFO in use
      {"+\\get_vfo_info VFOA\n",
       "get_vfo_info: VFOA\nFreq: 7100000\nMode: USB\nWidth: 2400\nSplit: 0\nSatMode: 0\n"
       "RPRT 0\n",
       {}},
      // Split over two lines, the VFO name on the second.
      {"F\nVFOA 7074000\n", "RPRT 0\n", {"SetFrequencyHz 7074000"}},
      // A VFO name only counts as a word of its own, first after the command.
      {"F 7074000 VFOA\n", "RPRT 0\nRPRT -1\n", {"SetFrequencyHz 7074000"}},
  });
}

// Several one-letter commands on one line, as loggers poll.
TEST(SessionCommands, ChainedCommands) {
  RunCases({
      {"fmv\n", "7100000\nUSB\n2400\nVFOA\n", {}},
      {"fmvst\n", "7100000\nUSB\n2400\nVFOA\n0\nVFOA\n0\n", {}},
      {"f m v\n", "7100000\nUSB\n2400\nVFOA\n", {}},
      // The prefix is the first command's only, as rigctld takes it.
      {"+fv\n", "get_freq:\nFrequency: 7100000\nRPRT 0\nVFOA\n", {}},
      {"f VFOA m VFOB\n", "7100000\nAM\n6000\n", {}},
      {"vF 7074000\n", "VFOA\nRPRT 0\n", {"SetFrequencyHz 7074000"}},
  });
}

}  // namespace
}  // namespace korvanta::net
