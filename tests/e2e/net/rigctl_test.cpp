// Hamlib's own client against the real panel and the simulated receiver:
// the panel serves the network control port while the operator works.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "network_client.h"
#include "panel_clock.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

class Rigctl : public ListeningPane {
 protected:
  std::string Ask(const std::string& commands) const { return korvanta::testing::Rigctl(port_, commands); }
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

// A program's frequency is the frequency it asked, off the 5 kHz grid, on
// the wire and read back; the keys then step on the grid again.
TEST_F(Rigctl, AFrequencyOffTheStepGridIsTunedExactly) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  EXPECT_EQ(Ask("F 14074000 f"), "14074000\n");
  EXPECT_TRUE(pane.WaitForRow(9, " F)requency = 14.07400    Up/Down arrows")) << Dump(pane);
  // AM, filter 33: tuning 14072750 Hz, x 5.46 = 76837215 fine units:
  // coarse 5629 + 18000 = 0x5C4D, fine 1365 = 0x0555; BFO word 0x821A.
  EXPECT_TRUE(Eventually([&] { return sim.BytesIn().find("4E 5C 4D 05 55 82 1A 0D 0D") != std::string::npos; }, 3000))
      << sim.BytesIn();
  EXPECT_EQ(Ask("f"), "14074000\n");
  pane.SendKey("Up");  // 14.079 on the 5 kHz grid: 14.075
  EXPECT_TRUE(pane.WaitForRow(9, " F)requency = 14.07500    Up/Down arrows")) << Dump(pane);
  EXPECT_EQ(Ask("f"), "14075000\n");
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(10000));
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

// A program's set during a prompt answers at once and waits for the prompt
// to end; a setting the operator typed meanwhile keeps the operator's value.
TEST_F(Rigctl, InsideAPromptSetsAreHeldAndCarriedOutAfterIt) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  pane.SendKey("f");
  ASSERT_TRUE(pane.WaitForText("Enter Frequency in MHz ?")) << Dump(pane);
  EXPECT_EQ(Ask("F 7100000 f"), "7100000\n");
  EXPECT_EQ(pane.Row(9).substr(0, 26), " F)requency =  1.39000    ");
  EXPECT_EQ(sim.Events("tuned 7.100000 MHz"), 0);
  pane.SendKey("Enter");  // an empty answer: the operator changed nothing
  EXPECT_TRUE(pane.WaitForRow(9, " F)requency =  7.10000    Up/Down arrows")) << Dump(pane);
  EXPECT_TRUE(Eventually([&] { return sim.Events("tuned 7.100000 MHz") == 1; }, 3000));
  EXPECT_NE(sim.BytesIn().find("4E 51 67 1A A9 82 1A 0D 0D"), std::string::npos);

  pane.SendKey("f");
  ASSERT_TRUE(pane.WaitForText("Enter Frequency in MHz ?")) << Dump(pane);
  EXPECT_EQ(Ask("F 7200000"), "");
  pane.SendText("1.39");
  pane.SendKey("Enter");
  EXPECT_TRUE(pane.WaitForRow(9, " F)requency =  1.39000    Up/Down arrows")) << Dump(pane);
  // A second or more of the command wait, in which a held set would have
  // gone out once the resend after the answer had left the line.
  EXPECT_TRUE(WaitForNewTimes(pane)) << Dump(pane);
  EXPECT_EQ(pane.Row(9).substr(0, 26), " F)requency =  1.39000    ");
  EXPECT_EQ(sim.Events("tuned 7.200000 MHz"), 0);
  EXPECT_EQ(Ask("f"), "1390000\n");
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(10000));
}

// A strength read right after the client's own set is answered from a poll
// whose query followed the set on the line: after the receiver retuned and
// answered a query sent after it.
TEST_F(Rigctl, AStrengthReadAfterASetBelongsToTheNewFrequency) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  ASSERT_TRUE(pane.WaitForText("=")) << Dump(pane);
  RawClient client(port_);
  ASSERT_TRUE(client.connected());
  ASSERT_TRUE(client.Send("F 7100000\nl RAWSTR\n"));
  EXPECT_EQ(client.Receive(7), "RPRT 0\n");
  std::string raw;
  while (raw.empty() || raw.back() != '\n') {
    const std::string more = client.Receive(1);
    ASSERT_FALSE(more.empty()) << raw;
    raw += more;
  }
  // Both ways the line keeps its order: the receiver answers its queries one
  // by one, so the reply to the first query that followed the tuning is the
  // reply whose number is that query's.
  const std::string tuning = "4E 51 67 1A A9 82 1A 0D 0D";
  std::string log;
  std::vector<int> readings;  // every strength reply, in order
  std::size_t query = 0;      // the first query after the tuning, from 1
  auto read_log = [&] {
    log.clear();
    std::vector<unsigned char> out;
    for (const std::string& line : sim.LogLines()) {
      log += line + "\n";
      const std::size_t at = line.find(" out ");
      if (at == std::string::npos) continue;
      // A sim that was kept waiting writes the bytes then due in one line.
      std::istringstream bytes(line.substr(at + 5));
      for (std::string hex; bytes >> hex;) out.push_back(static_cast<unsigned char>(std::stoi(hex, nullptr, 16)));
    }
    const std::string in = sim.BytesIn();
    const std::size_t tuned = in.find(tuning);
    if (tuned == std::string::npos) return false;
    query = 1;
    for (std::size_t x = in.find("58 0D 0D"); x != std::string::npos && x < tuned; x = in.find("58 0D 0D", x + 1)) {
      ++query;
    }
    readings.clear();
    // Replies: X and two bytes then CR; Z CR; the identification up to CR.
    for (std::size_t i = 0; i < out.size();) {
      if (out[i] == 'X' && i + 3 < out.size()) {
        readings.push_back(out[i + 1] * 128 + out[i + 2]);
        i += 4;
      } else {
        while (i < out.size() && out[i] != '\r') ++i;
        ++i;
      }
    }
    return readings.size() >= query + 3;
  };
  ASSERT_TRUE(Eventually(read_log, 3000)) << log;
  // The reading answered is one of those replies or a later one, and none
  // of the ones before (the station at 1.39 MHz reads far stronger).
  const int answered = std::stoi(raw);
  const auto fresh_from = readings.begin() + static_cast<std::ptrdiff_t>(query - 1);
  EXPECT_NE(std::find(fresh_from, readings.end(), answered), readings.end()) << "query " << query << "\n" << log;
  EXPECT_EQ(std::find(readings.begin(), fresh_from, answered), fresh_from) << "query " << query << "\n" << log;
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(10000));
}

// After a full redraw (Tab here) the resend's answers still come in while
// the polls go on: each strength read after a set is still the new
// frequency's. Three points across the station at 9.58 MHz: the middle one
// is the strongest, on every pass.
TEST_F(Rigctl, AfterAFullResendEachReadingIsStillItsOwnFrequencys) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  pane.SendKey("Tab");
  ASSERT_TRUE(pane.WaitForRow(17, " Tab   Switch to VFO A    M)ode  C)W Pitch   A)GC")) << Dump(pane);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    const std::string answers = Ask("F 9575000 l RAWSTR F 9580000 l RAWSTR F 9585000 l RAWSTR");
    int below = 0, on = 0, above = 0;
    ASSERT_EQ(std::sscanf(answers.c_str(), "%d\n%d\n%d\n", &below, &on, &above), 3) << answers;
    EXPECT_GT(on, below + 5000) << answers;
    EXPECT_GT(on, above + 5000) << answers;
  }
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(10000));
}

// A set during a sweep ends it as a key would, then tunes.
TEST_F(Rigctl, ASetDuringASweepEndsItAndThenTunes) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  pane.SendKey("t");
  ASSERT_TRUE(pane.WaitForText("Tune  U)p  D)own or M)emory:")) << Dump(pane);
  pane.SendKey("u");
  ASSERT_TRUE(pane.WaitForText("Press R to Reverse")) << Dump(pane);
  EXPECT_EQ(Ask("F 7100000"), "") << Dump(pane);
  EXPECT_TRUE(pane.WaitForRow(9, " F)requency =  7.10000    Up/Down arrows", 5000)) << Dump(pane);
  // A second or more of the command wait (a sweep shows no new times), in
  // which a sweep still running would have stepped on.
  EXPECT_TRUE(WaitForNewTimes(pane)) << Dump(pane);
  EXPECT_EQ(pane.Row(9).substr(0, 26), " F)requency =  7.10000    ") << Dump(pane);
  EXPECT_EQ(pane.Row(7).find("Press R"), std::string::npos) << Dump(pane);
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(10000));
}

// One client sends F as fast as it can: every set is answered, the line gets
// at most what it can carry, and the receiver ends on the last one soon
// after the storm.
TEST_F(Rigctl, AStormOfTenThousandSetsLeavesTheLineBoundedAndTheLastOneTuned) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  RawClient client(port_);
  ASSERT_TRUE(client.connected());
  constexpr int kSets = 10000;
  constexpr int kBurst = 100;
  const std::string kAnswers = [] {
    std::string a;
    for (int i = 0; i < kBurst; ++i) a += "RPRT 0\n";
    return a;
  }();
  const auto started = std::chrono::steady_clock::now();
  const int tunings_before = sim.Events("tuned");
  for (int sent = 0; sent < kSets; sent += kBurst) {
    std::string burst;
    for (int i = sent; i < sent + kBurst; ++i) {
      const int hz = i == kSets - 1 ? 14'070'000 : 7'000'000 + (i % 40) * 5000;
      burst += "F " + std::to_string(hz) + "\n";
    }
    ASSERT_TRUE(client.Send(burst));
    ASSERT_EQ(client.Receive(kAnswers.size()), kAnswers) << sent;
  }
  const auto storm_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
  auto last_tuned = [&] {
    std::string last;
    for (const std::string& line : sim.LogLines()) {
      if (line.find("tuned ") != std::string::npos) last = line;
    }
    return last;
  };
  // The simulator works the frequency out of the tuning words.
  auto on_last = [&] {
    const std::string line = last_tuned();
    const std::size_t at = line.find("tuned ");
    return at != std::string::npos && std::fabs(std::stod(line.substr(at + 6)) - 14.07) < 1e-5;
  };
  EXPECT_TRUE(Eventually(on_last, 2000)) << last_tuned();
  // At 1200 bit/s a tuning command takes 75 ms and a poll 25 more: about ten
  // sets a second reach the receiver, whatever the client sends.
  const int tunings = sim.Events("tuned") - tunings_before;
  EXPECT_LE(tunings, 15 * (storm_ms / 1000 + 1) + 5) << storm_ms << " ms";
  client.Send("f\n");
  EXPECT_EQ(client.Receive(9), "14070000\n");
  EXPECT_TRUE(pane.WaitForRow(9, " F)requency = 14.07000    Up/Down arrows")) << Dump(pane);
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
