// Radio programs that use Hamlib, set up as their users set them up (NET
// rigctl, model 2, 127.0.0.1:PORT), against the real panel and the
// simulated receiver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "network_client.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

using RadioPrograms = ListeningPane;

TEST_F(RadioPrograms, APythonHamlibScriptSetsAndReadsFrequencyModeAfAndStrength) {
  ASSERT_TRUE(std::filesystem::exists("/usr/lib/python3/dist-packages/Hamlib.py"))
      << "python3-hamlib is not installed";
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  // The first strength reading is in: the bar on row 7.
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return rows.at(6).find('=') != std::string::npos; }))
      << Dump(pane);

  const std::string script = std::string(KORVANTA_SOURCE_DIR) + "/tests/e2e/net/hamlib_client.py";
  EXPECT_EQ(CommandOutput("/usr/bin/python3 " + ShellQuote(script) + " " + std::to_string(port_)),
            "open 0\n"
            "set_freq 0\n"
            "get_freq 7074000 0\n"
            "set_mode 0\n"
            "get_mode USB 2400 0\n"
            "set_level AF 0\n"
            "get_level AF 0.507937 0\n"  // volume 32 of 63
            "get_level STRENGTH 0 in range\n"
            "open 0\n"
            "get_freq 7074000 0\n"
            "get_mode USB 2400 0\n"
            "get_level AF 0.507937 0\n");

  EXPECT_TRUE(pane.WaitForRow(9, " F)requency =  7.07400    Up/Down arrows")) << Dump(pane);
  EXPECT_TRUE(pane.WaitForRow(11, " B)andwidth =  2400       Left arrow")) << Dump(pane);
  EXPECT_TRUE(pane.WaitForRow(12, " V)olume    =  32         Home/End  Esc to MUTE")) << Dump(pane);
  // USB at 7.074 MHz: tuning 7074000 - 70 - 1250 + 1700 = 7074380 Hz, x 5.46
  // = 38626114 fine units: coarse 2829 + 18000 = 0x515D, fine 10264 = 0x2818;
  // BFO word 26481 = 0x6771.
  EXPECT_TRUE(Eventually([&] { return sim.BytesIn().find("4E 51 5D 28 18 67 71 0D 0D") != std::string::npos; }, 3000))
      << sim.BytesIn();
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(10000));
}

// tlf's own set-up: RADIO_CONTROL with model 2 at the port. It shows the
// panel's frequency on its TRX field (inside an amateur band: 40 m here)
// and follows the Up arrow.
TEST_F(RadioPrograms, TlfShowsThePanelsFrequencyAndFollowsUp) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/tlf")) << "tlf is not installed";
  dir_.Write("KORVAHST.DAT",
             "7.05,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
             "7.05,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);

  TempDir tlf_dir;
  tlf_dir.Write("logcfg.dat",
                "CALL=N0CALL\nCONTEST=qso\nLOGFILE=qso.log\nRADIO_CONTROL\nRIGMODEL=2\n"
                "RIGPORT=127.0.0.1:" + std::to_string(port_) + "\n");
  TmuxSession tlf("exec tlf 2>tlf-stderr.txt", tlf_dir.path());
  ASSERT_TRUE(tlf.WaitForText("Freq = 7050000", 30000)) << Dump(tlf);
  ASSERT_TRUE(tlf.WaitForText("Press any key", 30000)) << Dump(tlf);
  tlf.SendKey("Enter");
  EXPECT_TRUE(tlf.WaitForText("TRX:  7050.0", 15000)) << Dump(tlf);

  pane.SendKey("Up");  // the 5 kHz step
  ASSERT_TRUE(pane.WaitForRow(9, " F)requency =  7.05500    Up/Down arrows")) << Dump(pane);
  EXPECT_TRUE(tlf.WaitForText("TRX:  7055.0", 15000)) << Dump(tlf);

  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(10000));
}

}  // namespace
}  // namespace korvanta::testing
