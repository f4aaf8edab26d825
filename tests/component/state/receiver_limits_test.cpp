// The receiver's limits and every part of the program that checks, steps or
// declares one: each is driven at the table's limit and just past it, and
// must take the one and refuse the other. The table itself is held to the
// receiver's figures, written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "memory_files/memory_mapping.h"
#include "net/client_session.h"
#include "panel/adjustments.h"
#include "panel/main_screen.h"
#include "panel/prompts.h"
#include "panel/remote/panel_as_rig.h"
#include "state/receiver_limits.h"
#include "state/tables.h"
#include "test_rig.h"

namespace korvanta::testing {
namespace {

// A number as an operator or a file would write it.
std::string Typed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

TEST(ReceiverLimits, AreTheReceiversOwnFigures) {
  EXPECT_EQ(kLowestMhz, 0.1f);
  EXPECT_EQ(kHighestMhz, 30.0f);
  EXPECT_EQ(kLowestHz, 100'000);
  EXPECT_EQ(kHighestHz, 30'000'000);
  EXPECT_EQ(kHighestBfoHz, 2000.0f);
  EXPECT_EQ(kLoudest, 63.0f);
  EXPECT_EQ(std::vector<std::int64_t>(kTuningStepsHz.begin(), kTuningStepsHz.end()),
            (std::vector<std::int64_t>{100'000, 10'000, 5'000, 1'000, 500, 100, 50, 10}));
  // The Right arrow's cycle as the panel keeps it, in MHz.
  const std::vector<std::pair<float, float>> cycle = {
      {0.1f, 0.01f},      {0.01f, 0.005f},     {0.005f, 0.001f},     {0.001f, 0.0005f},
      {0.0005f, 0.0001f}, {0.0001f, 0.00005f}, {0.00005f, 0.00001f}, {0.00001f, 0.1f}};
  EXPECT_EQ((std::vector<std::pair<float, float>>(kStepCycle.begin(), kStepCycle.end())), cycle);
  EXPECT_EQ(NormalPassbandHz("AM"), 8000);
  EXPECT_EQ(NormalPassbandHz("USB"), 2400);
  EXPECT_EQ(NormalPassbandHz("LSB"), 2400);
  EXPECT_EQ(NormalPassbandHz("CW"), 525);
  EXPECT_EQ(NormalPassbandHz("FM"), 0);
  EXPECT_DOUBLE_EQ(kLineByteMs, 10.0 / 1.2);  // ten bits at 1200 bit/s
  const struct {
    double hz;
    int filter;
  } nearest[] = {
      {8000, 33}, {20000, 33}, {6000, 0}, {7000, 0},  // 6000 and 8000 as near: the first
      {2400, 14}, {2420, 14},  {310, 32}, {316, 31},  {0, 32},
  };
  for (const auto& n : nearest) EXPECT_EQ(NearestFilterNumber(n.hz), n.filter) << n.hz;
}

class LimitUsersTest : public ::testing::Test {
 protected:
  LimitUsersTest() {
    rig.UseDefaults();
    rig.program.link.set_receiver_id("VER 1066\r");
    rig.program.remote.at_command_wait = true;
  }

  // The answer to one line from a network client.
  std::string Ask(const std::string& line) {
    session.Receive(line + "\n");
    std::string answer(session.Output());
    session.Sent(answer.size());
    return answer;
  }
  // Every byte written so far has left the line: a held set goes out.
  void LineDrains() {
    rig.clock.Advance(1000);
    remote.RunDue();
  }

  TestRig rig;
  PanelAsRig remote{rig.program};
  net::ClientSession session{remote};
};

using Entry = void (*)(Program&);
using Field = float ReceiverSettings::*;

TEST_F(LimitUsersTest, ThePanelsEntriesTakeTheLimitsAndNoMore) {
  const struct {
    const char* what;
    Entry entry;
    Field field;
    std::vector<std::string> typed;
    float kept;
  } cases[] = {
      // F ignores a frequency out of range; the others ask again.
      {"F top", EnterFrequency, &ReceiverSettings::frequency, {Typed(kHighestMhz)}, kHighestMhz},
      {"F past the top", EnterFrequency, &ReceiverSettings::frequency, {Typed(kHighestMhz + 0.001)}, 1.39f},
      {"F bottom", EnterFrequency, &ReceiverSettings::frequency, {Typed(kLowestMhz)}, kLowestMhz},
      {"F below", EnterFrequency, &ReceiverSettings::frequency, {Typed(kLowestMhz - 0.001)}, 1.39f},
      {"V", EnterVolume, &ReceiverSettings::volume, {Typed(kLoudest + 1), Typed(kLoudest)}, kLoudest},
      {"L", EnterLineLevel, &ReceiverSettings::line_level, {Typed(kLoudest + 1), Typed(kLoudest)}, kLoudest},
      {"C", EnterBfo, &ReceiverSettings::bfo_offset, {Typed(kHighestBfoHz + 1), Typed(kHighestBfoHz)},
       kHighestBfoHz},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rig.UseDefaults();
    for (const std::string& answer : c.typed) rig.terminal.Type(answer);
    c.entry(rig.program);
    EXPECT_EQ(rig.program.live.*c.field, c.kept);
    EXPECT_EQ(rig.terminal.keys_left(), 0u);
  }
  // The prompts name the same ranges.
  const std::string loudest = std::to_string(static_cast<int>(kLoudest));
  const std::string bfo = std::to_string(static_cast<int>(kHighestBfoHz));
  rig.terminal.Type("1");
  EnterVolume(rig.program);
  EXPECT_NE(rig.Row(7).find("(0-" + loudest + ")"), std::string::npos) << rig.Row(7);
  rig.terminal.Type("1");
  EnterLineLevel(rig.program);
  EXPECT_NE(rig.Row(7).find("(0-" + loudest + ")"), std::string::npos) << rig.Row(7);
  rig.terminal.Type("1");
  EnterBfo(rig.program);
  EXPECT_NE(rig.Row(7).find("(0-" + bfo + "Hz)"), std::string::npos) << rig.Row(7);
}

TEST_F(LimitUsersTest, TheKeysWrapStepAndStopOnTheLimits) {
  LiveSettings& live = rig.program.live;
  live.frequency = kHighestMhz;
  StepFrequency(rig.program, +1);
  EXPECT_FLOAT_EQ(live.frequency, kLowestMhz);  // as the tuning puts it on the grid
  StepFrequency(rig.program, -1);
  EXPECT_FLOAT_EQ(live.frequency, kHighestMhz);
  // The Right arrow visits every step of the table in its order.
  live.step = static_cast<float>(static_cast<double>(kTuningStepsHz[0]) / 1e6);
  for (std::size_t i = 1; i <= kTuningStepsHz.size(); ++i) {
    NextStep(rig.program);
    const std::int64_t hz = kTuningStepsHz[i % kTuningStepsHz.size()];
    EXPECT_EQ(std::llround(static_cast<double>(live.step) * 1e6), hz);
  }
  live.volume = kLoudest;
  StepVolume(rig.program, +1);
  EXPECT_EQ(live.volume, kLoudest);
  EXPECT_EQ(live.line_level, kLoudest);
}

TEST_F(LimitUsersTest, TheNetworkPortChecksAndDeclaresTheLimits) {
  const struct {
    std::string line;
    const char* answer;
  } cases[] = {
      {"F " + std::to_string(kHighestHz), "RPRT 0\n"},
      {"F " + std::to_string(kHighestHz + 1), "RPRT -1\n"},
      {"F " + std::to_string(kLowestHz), "RPRT 0\n"},
      {"F " + std::to_string(kLowestHz - 1), "RPRT -1\n"},
      {"L CWPITCH " + std::to_string(static_cast<int>(kHighestBfoHz)), "RPRT 0\n"},
      {"L CWPITCH " + std::to_string(static_cast<int>(kHighestBfoHz) + 1), "RPRT -1\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ask(c.line), c.answer) << c.line;

  // AF 1.0 is the loudest volume; a mode's passband 0 is its normal filter.
  EXPECT_EQ(Ask("L AF 1"), "RPRT 0\n");
  LineDrains();
  EXPECT_EQ(rig.program.live.volume, kLoudest);
  for (const char* mode : {"AM", "USB", "LSB", "CW"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Ask(std::string("M ") + mode + " 0"), "RPRT 0\n");
    LineDrains();
    EXPECT_EQ(rig.program.live.filter, static_cast<float>(NearestFilterNumber(NormalPassbandHz(mode))));
    EXPECT_EQ(Ask("m"), std::string(mode) + "\n" + std::to_string(NormalPassbandHz(mode)) + "\n");
  }

  // The capabilities as Hamlib's driver for the receiver words them.
  const std::string caps = Ask("\\dump_caps");
  // The IF shift both ways, as dump_state's 2000 below and as `rigctl -m
  // 16003 -u` prints it.
  for (const char* line : {"Max IF-SHIFT: -2.0kHz/+2.0kHz\n",
                           "Get level: AF(0..1/0.015873) IF(0..2000/1) CWPITCH(0..2000/1) AGC(0..0/0) "
                           "RAWSTR(0..16383/0) STRENGTH(-54..30/0) \n",
                           "Set level: AF(0..1/0.015873) IF(0..2000/1) CWPITCH(0..2000/1) AGC(0..0/0) \n",
                           "\t100000 Hz - 30000000 Hz\n"}) {
    EXPECT_NE(caps.find(line), std::string::npos) << line;
  }
  const std::string state = Ask("\\dump_state");
  EXPECT_NE(state.find("\n100000.000000 30000000.000000 "), std::string::npos);
  EXPECT_NE(state.find("\n0\n0\n2000\n"), std::string::npos);  // max RIT, XIT, IF shift
}

TEST_F(LimitUsersTest, TheLineTakesItsBytesAtTheLinesSpeed) {
  rig.clock.Advance(1000);
  rig.program.link.SendRaw(std::string(12, 'x'));
  EXPECT_EQ(rig.program.link.MsUntilDrained(), 12 * kLineBitsPerByte * 1000 / kLineBitsPerSecond);
}

using memory_files::ForeignMemory;

// An entry of a memory file with one field given.
ForeignMemory With(std::string ForeignMemory::*field, std::string value) {
  ForeignMemory foreign;
  foreign.*field = std::move(value);
  return foreign;
}

TEST(ReceiverLimitsInMemoryFiles, AMemoryTakesTheLimitsAndNoMore) {
  const auto map = [](ForeignMemory foreign) {
    if (foreign.mode.empty()) foreign.mode = "AM";
    if (foreign.frequency.empty()) foreign.frequency = "9.58";
    return memory_files::MapMemory(foreign);
  };
  const auto mhz = [](std::int64_t hz) { return Typed(static_cast<double>(hz) / 1e6); };
  EXPECT_TRUE(map(With(&ForeignMemory::frequency, mhz(kHighestHz))).memory);
  EXPECT_TRUE(map(With(&ForeignMemory::frequency, mhz(kLowestHz))).memory);
  EXPECT_FALSE(map(With(&ForeignMemory::frequency, mhz(kHighestHz + 1))).memory);
  EXPECT_FALSE(map(With(&ForeignMemory::frequency, mhz(kLowestHz - 1))).memory);

  const auto notes = [&](const ForeignMemory& foreign) {
    const memory_files::Mapping m = map(foreign);
    return m.memory ? m.memory->notes.size() : 99u;
  };
  EXPECT_EQ(map(With(&ForeignMemory::bfo, Typed(kHighestBfoHz))).memory->settings.bfo_offset, kHighestBfoHz);
  // One note more past a limit: what was refused.
  const std::size_t plain = notes(ForeignMemory{});
  EXPECT_EQ(notes(With(&ForeignMemory::bfo, Typed(kHighestBfoHz))), plain);
  EXPECT_EQ(notes(With(&ForeignMemory::bfo, Typed(kHighestBfoHz + 1))), plain + 1);
  EXPECT_EQ(map(With(&ForeignMemory::volume, Typed(kLoudest))).memory->settings.volume, kLoudest);
  EXPECT_EQ(notes(With(&ForeignMemory::volume, Typed(kLoudest))), plain);
  EXPECT_EQ(notes(With(&ForeignMemory::volume, Typed(kLoudest + 1))), plain + 1);
  EXPECT_EQ(map(With(&ForeignMemory::line_level, Typed(kLoudest))).memory->settings.line_level, kLoudest);
  EXPECT_EQ(notes(With(&ForeignMemory::line_level, Typed(kLoudest))), plain);
  EXPECT_EQ(notes(With(&ForeignMemory::line_level, Typed(kLoudest + 1))), plain + 1);
  for (const char* mode : {"AM", "USB", "LSB", "CW"}) {
    EXPECT_EQ(map(With(&ForeignMemory::mode, mode)).memory->settings.filter,
              static_cast<float>(NearestFilterNumber(NormalPassbandHz(mode))))
        << mode;
  }
  // A frequency on no step's grid but the table's finest one takes that step.
  const memory_files::Mapping fine = map(With(&ForeignMemory::frequency, mhz(9'580'010)));
  ASSERT_TRUE(fine.memory);
  const std::int64_t finest = kTuningStepsHz.back();
  EXPECT_EQ(std::llround(static_cast<double>(fine.memory->settings.step) * 1e6), finest);
}

}  // namespace
}  // namespace korvanta::testing
