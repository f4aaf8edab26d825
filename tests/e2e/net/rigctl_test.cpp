// Hamlib's own client against the real panel and the simulated receiver:
// the panel serves the network control port while the operator works.
#include <gtest/gtest.h>

#include <string>

#include "network_client.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

class Rigctl : public ProgramPane {
 protected:
  void SetUp() override {
    ProgramPane::SetUp();
    port_ = FreePort();
  }
  std::string Listening() const { return "--listen " + std::to_string(port_); }
  std::string Ask(const std::string& commands) const { return korvanta::testing::Rigctl(port_, commands); }
  int port_ = 0;
};

TEST_F(Rigctl, DrivesThePanelAsItsKeysWould) {
  SimProcess sim(dir_.path());
  ASSERT_TRUE(sim.running());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  ASSERT_TRUE(pane.WaitForText("=")) << Dump(pane);  // the first strength is in

  // rigctl opens with dump_state; each answer is its own line.
  EXPECT_EQ(Ask("F 7100000 f"), "7100000\n");
  EXPECT_TRUE(pane.WaitForRow(9, " F)requency =  7.10000    Up/Down arrows")) << Dump(pane);
  // The tuning command the frequency entry would send for 7.1 MHz.
  EXPECT_TRUE(Eventually([&] { return sim.BytesIn().find("4E 51 67 1A A9 82 1A 0D 0D") != std::string::npos; }, 3000))
      << sim.BytesIn();
  EXPECT_TRUE(Eventually([&] { return sim.Events("tuned 7.100000 MHz") == 1; }, 3000));

  EXPECT_EQ(Ask("M USB 2400 m"), "USB\n2400\n");
  EXPECT_TRUE(pane.WaitForRow(11, " B)andwidth =  2400       Left arrow")) << Dump(pane);

  const std::string levels = Ask("l STRENGTH l RAWSTR");
  int strength = 0, raw = 0;
  ASSERT_EQ(std::sscanf(levels.c_str(), "%d\n%d\n", &strength, &raw), 2) << levels;
  EXPECT_GE(strength, -54);
  EXPECT_LE(strength, 40);
  EXPECT_GE(raw, 0);

  EXPECT_EQ(Ask("L AF 0.5 l AF"), "0.507937\n");  // volume 32 of 63
  EXPECT_TRUE(pane.WaitForRow(12, " V)olume    =  32         Home/End  Esc to MUTE")) << Dump(pane);

  // rigctl itself refuses V (the port declares no VFO switching); a raw
  // client's V takes the other VFO as Tab does.
  RawClient client(port_);
  ASSERT_TRUE(client.Send("V VFOB\n"));
  EXPECT_EQ(client.Receive(7), "RPRT 0\n");
  EXPECT_EQ(Ask("v"), "VFOB\n");
  EXPECT_TRUE(pane.WaitForRow(17, " Tab   Switch to VFO A    M)ode  C)W Pitch   A)GC")) << Dump(pane);

  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(10000)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
}

// The sim's log of what the panel sent, without the strength polls.
std::string SetsOnTheLine(const SimProcess& sim) {
  std::string bytes = sim.BytesIn();
  for (std::size_t at; (at = bytes.find("58 0D 0D")) != std::string::npos;) bytes.erase(at, 8);
  std::erase(bytes, ' ');
  return bytes;
}

// A program that connects while the operator is on VFO B finds B and
// leaves it there: its open reads, and sends nothing that retunes.
TEST_F(Rigctl, OpeningOnVfoBChangesNothing) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  pane.SendKey("Tab");
  const std::string on_b = " Tab   Switch to VFO A    M)ode  C)W Pitch   A)GC";
  ASSERT_TRUE(pane.WaitForRow(17, on_b)) << Dump(pane);
  // Two full resends, A's at the start and B's after Tab (filter 33 first).
  const auto resends = [&] {
    const std::string bytes = sim.BytesIn();
    int n = 0;
    for (std::size_t at = 0; (at = bytes.find("57 21 0D 0D", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  ASSERT_TRUE(Eventually([&] { return resends() == 2; }, 3000)) << sim.BytesIn();
  ASSERT_TRUE(pane.WaitForText("=")) << Dump(pane);
  const std::string before = SetsOnTheLine(sim);
  const std::string screen = pane.Row(9) + pane.Row(10) + pane.Row(11) + pane.Row(12);

  EXPECT_EQ(Ask("v f"), "VFOB\n1390000\n");
  EXPECT_EQ(Ask("m"), "AM\n8000\n");

  EXPECT_TRUE(pane.WaitForRow(17, on_b)) << Dump(pane);
  EXPECT_EQ(pane.Row(9) + pane.Row(10) + pane.Row(11) + pane.Row(12), screen);
  EXPECT_EQ(SetsOnTheLine(sim), before);
  EXPECT_EQ(resends(), 2);
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(10000));
}

TEST_F(Rigctl, InsideAPromptSetsAreRefusedAndReadsAnswered) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  pane.SendKey("f");
  ASSERT_TRUE(pane.WaitForText("Enter Frequency in MHz ?")) << Dump(pane);
  const std::string answer = Ask("F 7000000 f");
  EXPECT_NE(answer.find("Command rejected by the rig"), std::string::npos) << answer;
  EXPECT_NE(answer.find("1390000"), std::string::npos) << answer;
  EXPECT_EQ(pane.Row(9).substr(0, 26), " F)requency =  1.39000    ");
  pane.SendKey("Enter");
  ASSERT_TRUE(pane.WaitForRow(9, " F)requency =  1.39000    Up/Down arrows")) << Dump(pane);
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(10000));
}

TEST_F(Rigctl, APortInUseEndsTheStartWithOneLine) {
  SimProcess sim(dir_.path());
  TmuxSession first(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(first.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(first);
  TempDir other;
  other.Write("KORVAHST.DAT", kDefaultSettings);
  TmuxSession second(PanelThenWait("", Listening() + " -p /nonexistent"), other.path());
  ASSERT_TRUE(second.WaitForText("[ended 1]")) << Dump(second);
  EXPECT_EQ(other.Read("stderr.txt"),
            "korvanta: cannot listen on 127.0.0.1:" + std::to_string(port_) + ": Address already in use\n");
  first.SendKey("q");
  EXPECT_TRUE(first.WaitForExit(10000));
}

}  // namespace
}  // namespace korvanta::testing
