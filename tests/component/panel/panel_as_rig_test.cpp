// The network control port on the running panel: reads from the panel's
// state with nothing on the line, sets that act as their key or prompt, held
// while the panel is busy or the line still sends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/client_session.h"
#include "panel/adjustments.h"
#include "panel/command_loop.h"
#include "panel/main_screen.h"
#include "panel/remote/panel_as_rig.h"
#include "panel/remote/carry_out.h"
#include "panel/strength_lines.h"
#include "program_fixture.h"
#include "state/frequency_hz.h"
#include "state/settings_text.h"

namespace korvanta::testing {
namespace {

class RemoteRigTest : public ::testing::Test {
 protected:
  RemoteRigTest() {
    rig.UseDefaults();
    StoreIntoVfoB(rig.program.live, rig.program.vfos);
    StoreIntoVfoA(rig.program.live, rig.program.vfos);  // A active
    rig.program.link.set_receiver_id("VER 1066\r");
    DrawPanel(rig.program);
    rig.console.Show();
    rig.port.TakeWritten();
    rig.program.remote.at_command_wait = true;
  }

  // The answer to one line.
  std::string Ask(const std::string& line) {
    session.Receive(line + "\n");
    std::string answer(session.Output());
    session.Sent(answer.size());
    return answer;
  }
  // Long enough for anything written so far to have left the line.
  void LineDrains() { rig.clock.Advance(1000); }
  std::string Shown(int row) const {
    std::string text = rig.terminal.shown().RowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  TestRig rig;
  PanelAsRig remote{rig.program};
  net::ClientSession session{remote};
};

TEST_F(RemoteRigTest, ReadsComeFromThePanelWithNothingOnTheLine) {
  rig.program.remote.last_strength = 501.0f;  // 20 log10(501) is 54 dB: S9
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"f", "1390000\n"},   {"m", "AM\n8000\n"},      {"v", "VFOA\n"},
      {"l AF", "0.761905\n"}, {"l AGC", "5\n"},     {"l CWPITCH", "0\n"},
      {"l STRENGTH", "0\n"}, {"l RAWSTR", "501\n"}, {"_", "VER 1066\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ask(c.line), c.answer) << c.line;
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "");
}

// The tuning words below are worked out by hand from the tuning rule in Hz:
// tuning = f - 1250 (AM: no sideband), or f - 70 - 1250 + 1700 (USB);
// units = whole part of tuning x 5.46 (13650 fine units a 2.5 kHz step);
// coarse = units / 13650 + 18000, fine = units mod 13650; BFO word 33306
// for AM with filter 33 (0x821A), 26481 for USB (0x6771).
TEST_F(RemoteRigTest, AProgramsFrequencyIsTunedExactlyAndShownAsThePictureRoundsIt) {
  EXPECT_EQ(Ask("F 7100000"), "RPRT 0\n");
  // 7098750 x 5.46 = 38759175: coarse 2839 + 18000 = 20839, fine 6825.
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "4E 51 67 1A A9 82 1A 0D 0D");
  EXPECT_EQ(Shown(9), " F)requency =  7.10000    Up/Down arrows");
  EXPECT_EQ(Shown(11), kRow11Default);
  // Off the 5 kHz grid, and it stays there.
  LineDrains();
  EXPECT_EQ(Ask("F 7102400"), "RPRT 0\n");
  // 7101150 x 5.46 = 38772279: coarse 2840 + 18000 = 20840 (0x5168), fine 6279 (0x1887).
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "4E 51 68 18 87 82 1A 0D 0D");
  EXPECT_EQ(Shown(9), " F)requency =  7.10240    Up/Down arrows");
  EXPECT_EQ(Ask("f"), "7102400\n");
  EXPECT_EQ(rig.program.vfos.a.frequency, rig.program.live.frequency);

  LineDrains();
  EXPECT_EQ(Ask("M USB 0"), "RPRT 0\n");
  rig.port.TakeWritten();
  LineDrains();
  EXPECT_EQ(Ask("F 14074000"), "RPRT 0\n");
  // 14074380 x 5.46 = 76846114.8: coarse 5629 + 18000 = 23629 (0x5C4D), fine 10264 (0x2818).
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "4E 5C 4D 28 18 67 71 0D 0D");
  EXPECT_EQ(Shown(9), " F)requency = 14.07400    Up/Down arrows");
  EXPECT_EQ(Ask("f"), "14074000\n");
}

// Until something tunes elsewhere: full redraws, the other settings' keys,
// Tab and back, a save. The arrows then step on the grid as ever.
TEST_F(RemoteRigTest, AProgramsFrequencyStaysUntilSomethingTunesElsewhere) {
  Program& p = rig.program;
  EXPECT_EQ(Ask("F 29999999"), "RPRT 0\n");
  rig.port.TakeWritten();
  RedrawAndResend(p);
  // In the resend: 29998749 x 5.46 = 163793169.54: coarse 11999 + 18000 =
  // 29999 (0x752F), fine 6819 (0x1AA3).
  EXPECT_NE(Hex(rig.port.TakeWritten()).find("4E 75 2F 1A A3 82 1A 0D 0D"), std::string::npos);
  NextFilter(p);  // the Left arrow retunes for the new filter's centre
  RedrawAndResend(p);
  SwitchToVfoB(p.live, p.vfos);
  RedrawAndResend(p);
  SwitchToVfoA(p.live, p.vfos);
  RedrawAndResend(p);
  EXPECT_EQ(Ask("f"), "29999999\n");
  // The file keeps its form: the frequency as the panel's value gives it.
  EXPECT_EQ(SettingsFileText(p.live, p.vfos, p.memories).substr(0, 7), "30,\"A\",");
  EXPECT_EQ(Ask("f"), "29999999\n");
  EXPECT_EQ(Shown(9), " F)requency = 30.00000    Up/Down arrows");

  LineDrains();
  LineDrains();  // four full resends take more than a second
  EXPECT_EQ(Ask("F 14074000"), "RPRT 0\n");
  ASSERT_TRUE(p.remote.held.Empty());
  StepFrequency(p, +1);  // 14.079 on the 5 kHz grid is 14.075
  EXPECT_EQ(Ask("f"), "14075000\n");
  StepFrequency(p, -1);
  StepFrequency(p, -1);
  EXPECT_EQ(Ask("f"), "14065000\n");
  EXPECT_FALSE(p.live.exact.has_value());
}

TEST_F(RemoteRigTest, ModeVfoAndVolumeActAsTheirKeys) {
  EXPECT_EQ(Ask("M USB 2400"), "RPRT 0\n");
  EXPECT_EQ(Hex(rig.port.TakeWritten()).substr(0, 26), "57 0E 0D 0D 4D 31 0D 0D 4E");
  EXPECT_EQ(Shown(11), " B)andwidth =  2400       Left arrow");
  EXPECT_EQ(Ask("m"), "USB\n2400\n");

  LineDrains();
  EXPECT_EQ(Ask("L AF 0.5"), "RPRT 0\n");  // 31.5, halves up: 32
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "56 7F 1F 0D 0D 41 7F 1F 0D 0D");
  EXPECT_EQ(Shown(12), " V)olume    =  32         Home/End  Esc to MUTE");

  LineDrains();
  EXPECT_EQ(Ask("V VFOB"), "RPRT 0\n");
  EXPECT_EQ(rig.program.vfos.active, 'B');
  EXPECT_EQ(Shown(17), kRow17B);
  EXPECT_EQ(rig.port.TakeWritten().size(), 31u);  // the full resend, as Tab
}

// A burst of sets and V from one client, held while the line still sends or
// the operator is busy, is carried out in the order sent: each set acts on
// the VFO that was current when it was sent.
TEST_F(RemoteRigTest, ABurstOfSetsAndVfoSwitchesActsInTheOrderSent) {
  for (const bool operator_busy : {false, true}) {
    SCOPED_TRACE(operator_busy ? "operator busy" : "line busy");
    rig.program.remote.at_command_wait = !operator_busy;
    EXPECT_EQ(Ask("F 7010000"), "RPRT 0\n");
    EXPECT_EQ(Ask("V VFOB"), "RPRT 0\n");
    EXPECT_EQ(Ask("F 9010000"), "RPRT 0\n");
    EXPECT_EQ(Ask("V VFOA"), "RPRT 0\n");
    EXPECT_EQ(Ask("v"), "VFOA\n");
    rig.program.remote.at_command_wait = true;
    LineDrains();
    CarryOutHeldSets(rig.program);
    EXPECT_TRUE(rig.program.remote.held.Empty());
    EXPECT_EQ(rig.program.vfos.active, 'A');
    EXPECT_EQ(FrequencyHz(rig.program.live), 7010000);
    EXPECT_EQ(FrequencyHz(rig.program.vfos.b), 9010000);
    EXPECT_EQ(Ask("f"), "7010000\n");
    EXPECT_EQ(Ask("f VFOB"), "9010000\n");
    // Back to where the next case starts.
    LineDrains();
    EXPECT_EQ(Ask("F 1390000"), "RPRT 0\n");
    LineDrains();
    EXPECT_EQ(Ask("V VFOB"), "RPRT 0\n");
    LineDrains();
    EXPECT_EQ(Ask("F 1390000"), "RPRT 0\n");
    LineDrains();
    EXPECT_EQ(Ask("V VFOA"), "RPRT 0\n");
    LineDrains();
  }
}

// A program's mode set redraws the status line's mode cell whole: the
// names are of different lengths, and the poll writes one over the other.
TEST_F(RemoteRigTest, AProgramsModeSetLeavesNoLettersOfTheModeBefore) {
  const struct {
    const char* before;
    const char* after;
    const char* cell;  // row 5, columns 12-15, after the next poll
  } cases[] = {
      {"USB", "AM", "AM  "}, {"LSB", "CW", "CW  "}, {"AM", "USB", "USB "}, {"USB", "LSB", "LSB "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " to " + c.after);
    EXPECT_EQ(Ask(std::string("M ") + c.before + " 0"), "RPRT 0\n");
    LineDrains();
    PollSignalStrength(rig.program);
    EXPECT_EQ(rig.Row(5).substr(11, 4), std::string(c.before) + std::string(4 - std::strlen(c.before), ' '));
    EXPECT_EQ(Ask(std::string("M ") + c.after + " 0"), "RPRT 0\n");
    LineDrains();
    PollSignalStrength(rig.program);
    EXPECT_EQ(rig.Row(5).substr(11, 4), c.cell);
  }
}

// U MUTE silences the speaker alone: the line level (the recorder's audio)
// stays, and U MUTE 0 gives the volume back.
TEST_F(RemoteRigTest, MuteSilencesTheSpeakerAndKeepsTheLineLevel) {
  rig.program.live.line_level = 30;  // as L would have set it
  EXPECT_EQ(Ask("u MUTE"), "0\n");
  EXPECT_EQ(Ask("U MUTE 1"), "RPRT 0\n");
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "56 7F 3F 0D 0D");  // volume 0, no line-level command
  EXPECT_EQ(rig.program.live.line_level, 30.0f);
  EXPECT_EQ(Shown(12), " V)olume    =  0          Home/End  Esc to MUTE");
  EXPECT_EQ(Ask("u MUTE"), "1\n");
  EXPECT_EQ(Ask("l AF"), "0.000000\n");
  LineDrains();
  EXPECT_EQ(Ask("U MUTE 1"), "RPRT 0\n");  // already muted: nothing to send
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "");
  EXPECT_EQ(Ask("U MUTE 0"), "RPRT 0\n");
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "56 7F 0F 0D 0D");  // 48 again
  EXPECT_EQ(Shown(12), " V)olume    =  48         Home/End  Esc to MUTE");
  EXPECT_EQ(Ask("U MUTE 2"), "RPRT -1\n");
  EXPECT_EQ(Ask("U NB 1"), "RPRT -11\n");
  EXPECT_EQ(Ask("u NB"), "RPRT -11\n");
}

// While the line still sends, sets wait: the last of each setting, written
// once the line has drained, and reads answer what was set.
TEST_F(RemoteRigTest, SetsWhileTheLineSendsLeaveTheLastOfEach) {
  EXPECT_EQ(Ask("F 7100000"), "RPRT 0\n");  // 9 bytes: 75 ms of line
  rig.port.TakeWritten();
  for (const char* line : {"F 7105000", "L AF 0.2", "F 7110000", "L AF 1", "F 7115000"}) {
    EXPECT_EQ(Ask(line), "RPRT 0\n") << line;
  }
  EXPECT_EQ(Ask("f"), "7115000\n");
  EXPECT_EQ(Ask("l AF"), "1.000000\n");
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "");
  EXPECT_EQ(Shown(9), " F)requency =  7.10000    Up/Down arrows");

  rig.clock.Advance(74);
  CarryOutHeldSets(rig.program);
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "");  // one millisecond of it is left
  rig.clock.Advance(1);
  CarryOutHeldSets(rig.program);
  const std::string written = Hex(rig.port.TakeWritten());
  // One tuning command and the volume pair (63), nothing else.
  EXPECT_EQ(written.size(), (9 + 10) * 3 - 1u) << written;
  EXPECT_EQ(written.substr(0, 3), "4E ");
  EXPECT_EQ(written.substr(27), "56 7F 00 0D 0D 41 7F 00 0D 0D");
  EXPECT_NEAR(rig.port.device().state().tuned_mhz, 7.115, 1e-6);
  EXPECT_EQ(Shown(9), " F)requency =  7.11500    Up/Down arrows");
  EXPECT_TRUE(rig.program.remote.held.Empty());
}

// Inside a prompt sets are taken and held; the command wait carries them out
// unless the operator changed that setting meanwhile.
TEST_F(RemoteRigTest, HeldWhileThePanelIsBusyTheOperatorsChangeWins) {
  rig.program.remote.at_command_wait = false;  // a prompt is open
  EXPECT_EQ(Ask("F 7100000"), "RPRT 0\n");
  EXPECT_EQ(Ask("L AF 0.5"), "RPRT 0\n");
  EXPECT_EQ(Ask("f"), "7100000\n");
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "");
  EXPECT_EQ(Shown(9), kRow9Default);
  rig.program.live.volume = 20;  // the operator's own volume, typed meanwhile
  rig.clock.Advance(1000);
  CarryOutHeldSets(rig.program);
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "");  // still busy
  rig.program.remote.at_command_wait = true;   // back at the command wait
  CarryOutHeldSets(rig.program);
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "4E 51 67 1A A9 82 1A 0D 0D");
  EXPECT_EQ(Shown(9), " F)requency =  7.10000    Up/Down arrows");
  EXPECT_EQ(rig.program.live.volume, 20.0f);
  EXPECT_EQ(Ask("l AF"), "0.317460\n");  // 20 of 63
}

TEST_F(RemoteRigTest, OutOfRangeSetsAreRefused) {
  EXPECT_EQ(Ask("F 45000000"), "RPRT -1\n");
  EXPECT_EQ(Ask("L CWPITCH 2500"), "RPRT -1\n");
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "");
  EXPECT_EQ(Shown(9), kRow9Default);
  EXPECT_TRUE(rig.program.remote.held.Empty());
}

// What the port declares comes from the panel's own tables: its 34 filters,
// the steps of the Right arrow's cycle, STRENGTH from the signal line's dB,
// and each mode's normal width one of its filters.
TEST_F(RemoteRigTest, DeclaresThePanelsFiltersStepsAndStrength) {
  EXPECT_EQ(remote.Facts().filter_widths_hz,
            (std::vector<int>{6000, 5700, 5400, 5100, 4800, 4500, 4200, 3900, 3600, 3300, 3000, 2850,
                              2700, 2550, 2400, 2250, 2100, 1950, 1800, 1650, 1500, 1350, 1200, 1050,
                              900,  750,  675,  600,  525,  450,  375,  330,  300,  8000}));
  EXPECT_EQ(remote.Facts().tuning_steps_hz,
            (std::vector<int>{10, 50, 100, 500, 1000, 5000, 10000, 100000}));
  const std::string dump = Ask("\\dump_state");
  EXPECT_NE(dump.find("0xf 10\n0xf 50\n0xf 100\n0xf 500\n0xf 1000\n0xf 5000\n0xf 10000\n"
                      "0xf 100000\n0 0\n"),
            std::string::npos);

  const struct {
    float raw;
    const char* strength;  // round(20 log10(raw)) - 54, worked out by hand
  } readings[] = {
      {0, "-54\n"},     // the panel's 0.1 dB for no signal
      {1, "-54\n"},     // 0 dB
      {2, "-48\n"},     // 6.02 dB: one S-unit up
      {10, "-34\n"},    // 20 dB
      {500, "0\n"},     // 53.98 dB rounds to 54: S9
      {1000, "6\n"},    // 60 dB
      {16383, "30\n"},  // 84.29 dB, the top of the 14-bit scale
      {32895, "36\n"},  // 90.34 dB, both bytes 255
  };
  for (const auto& r : readings) {
    rig.program.remote.last_strength = r.raw;
    EXPECT_EQ(Ask("l STRENGTH"), r.strength) << r.raw;
  }

  const struct {
    const char* set;
    const char* read;
  } normal_widths[] = {
      {"M AM 0", "AM\n8000\n"},
      {"M USB 0", "USB\n2400\n"},
      {"M LSB 0", "LSB\n2400\n"},
      {"M CW 0", "CW\n525\n"},
  };
  for (const auto& n : normal_widths) {
    EXPECT_EQ(Ask(n.set), "RPRT 0\n");
    EXPECT_EQ(Ask("m"), n.read) << n.set;
  }
}

// The other VFO is read from its record; naming it never switches.
TEST_F(RemoteRigTest, TheOtherVfoIsReadNotSwitchedTo) {
  rig.program.vfos.b.frequency = 14.2f;
  rig.program.vfos.b.mode_name = "USB";
  rig.program.vfos.b.filter = 14;  // 2400 Hz
  EXPECT_EQ(Ask("f VFOB"), "14200000\n");
  EXPECT_EQ(Ask("m VFOB"), "USB\n2400\n");
  EXPECT_EQ(Ask("\\get_vfo_info VFOB"), "14200000\nUSB\n2400\n0\n0\n");
  EXPECT_EQ(Ask("V VFOA"), "RPRT 0\n");
  EXPECT_EQ(Ask("F VFOB 7074000"), "RPRT -1\n");
  EXPECT_EQ(rig.program.vfos.active, 'A');
  EXPECT_EQ(Hex(rig.port.TakeWritten()), "");
  EXPECT_EQ(Shown(9), kRow9Default);
}

}  // namespace
}  // namespace korvanta::testing
