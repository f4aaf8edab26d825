// Many and hostile clients on the network control port of the real panel:
// it never blocks or crashes, its keys still act, and Q still saves.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "network_client.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

class HostileClients : public ProgramPane {};

TEST_F(HostileClients, EightAtOnceAFlooderASilentReaderAndOneKilledMidLine) {
  const int port = FreePort();
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", "--listen " + std::to_string(port)), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);

  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < 8; ++i) {
    clients.push_back(std::make_unique<RawClient>(port));
    ASSERT_TRUE(clients.back()->connected()) << i;
  }
  for (auto& c : clients) c->Send("f\n");
  for (auto& c : clients) EXPECT_EQ(c->Receive(8), "1390000\n");

  // Garbage without end, a client that asks and never reads, one cut off in
  // the middle of a line.
  RawClient flooder(port);
  RawClient never_reads(port);
  RawClient cut(port);
  cut.Send("F 71");
  cut.Kill();
  std::mt19937 rng(7);
  std::string garbage(64 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(rng());
  std::string questions;
  for (int i = 0; i < 4000; ++i) questions += "f\n";

  // Meanwhile the operator tunes: every Up shows at once.
  for (int step = 1; step <= 5; ++step) {
    flooder.Send(garbage);
    never_reads.Send(questions);
    pane.SendKey("Up");
    char row[64];
    std::snprintf(row, sizeof row, " F)requency =  %.5f    Up/Down arrows", 1.39 + 0.005 * step);
    // Shown at the next command key wait, past the flush of the keys typed
    // during the command.
    ASSERT_TRUE(pane.WaitForRow(9, row, 5000)) << Dump(pane);
  }
  // The well-behaved ones are still served.
  clients[0]->Send("f\n");
  EXPECT_EQ(clients[0]->Receive(8), "1415000\n");

  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(10000)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
  EXPECT_NE(dir_.Read("KORVAHST.DAT").find("1.415,\"A\""), std::string::npos)
      << dir_.Read("KORVAHST.DAT");
}

// Clients that connect and never ask cannot lock the others out: with all
// sixteen places taken the next one is turned away while they are fresh,
// and once the longest silent has said nothing for five seconds a newcomer
// takes its place and is answered.
TEST_F(HostileClients, SixteenSilentClientsThenOneMoreThatIsAnswered) {
  const int port = FreePort();
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", "--listen " + std::to_string(port)), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  std::vector<std::unique_ptr<RawClient>> silent;
  for (int i = 0; i < 16; ++i) {
    silent.push_back(std::make_unique<RawClient>(port));
    ASSERT_TRUE(silent.back()->connected()) << i;
  }
  {
    RawClient turned_away(port);
    turned_away.Send("f\n");
    EXPECT_EQ(turned_away.Receive(8, 1500), "");
  }
  TmuxSession::Sleep(5500);
  RawClient late(port);
  ASSERT_TRUE(late.connected());
  late.Send("f\n");
  EXPECT_EQ(late.Receive(8), "1390000\n");
  // Hamlib's own client too, once another silent one has made room.
  EXPECT_EQ(Rigctl(port, "f"), "1390000\n");
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(10000)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
}

// --listen takes a host name, as rigctld users type it, and IPv6.
TEST_F(HostileClients, ListenOnAHostNameOrAnIpv6Address) {
  for (const std::string host : {"localhost", "[::1]"}) {
    SCOPED_TRACE(host);
    const int port = FreePort();
    SimProcess sim(dir_.path());
    TmuxSession pane(Panel("", "--listen " + host + ":" + std::to_string(port)), dir_.path());
    ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
    EXPECT_EQ(CommandOutput("rigctl -m 2 -r " + host + ":" + std::to_string(port) + " f"), "1390000\n");
    pane.SendKey("q");
    ASSERT_TRUE(pane.WaitForExit(10000)) << Dump(pane);
    EXPECT_EQ(pane.ExitStatus(), 0);
  }
}

}  // namespace
}  // namespace korvanta::testing
