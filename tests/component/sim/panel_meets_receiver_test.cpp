// The panel's commands read by the simulated receiver: the two sides keep
// their tables apart, so an entry wrong on either side shows up here as the
// receiver doing something other than what the panel shows.
#include <gtest/gtest.h>

#include <string>

#include "fake_clock.h"
#include "in_process_port.h"
#include "link/commands.h"
#include "link/radio_link.h"
#include "link/command_bytes.h"
#include "receiver_tables.h"
#include "state/tables.h"

namespace korvanta::sim {
namespace {

struct PanelSetUp {
  const char* mode;
  float mhz, step;
  float filter, volume, line_level;
  const char* agc;
};

// What the receiver is then doing, worked out from the set-up by hand.
struct Heard {
  int mode;
  double dial_hz;
  int width_hz, speaker_level, line_level, agc;
};

// The panel's full resend of a set-up, chosen as the operator chooses it.
DeviceState ReceiverAfterResend(const PanelSetUp& set_up) {
  korvanta::testing::FakeClock clock;
  InProcessPort port(clock);
  RadioLink link(port, clock, "sim-port");
  link.Open();
  LiveSettings live;
  VfoBank vfos;
  ApplyDefaultSettings(live);
  const korvanta::ModeRow* mode = FindMode(set_up.mode);
  live.mode_name = std::string(mode->name);
  live.mode_code = static_cast<float>(mode->code);
  live.sideband_sign = mode->sideband_sign;
  live.mode_offset = mode->mode_offset;
  live.bfo_offset = mode->bfo_offset;
  for (const AgcRow& agc : kAgcTable) {
    if (agc.name != set_up.agc) continue;
    live.agc_name = std::string(agc.name);
    live.agc_code = static_cast<float>(agc.code);
  }
  live.frequency = set_up.mhz;
  live.step = set_up.step;
  live.filter = set_up.filter;
  live.volume = set_up.volume;
  live.line_level = set_up.line_level;
  SendAllSettings(link, live, ComputeTuningWords(live, vfos));
  return port.device().state();
}

TEST(PanelMeetsReceiver, AFullResendTunesTheReceiverToWhatThePanelShows) {
  const struct {
    PanelSetUp set_up;
    Heard heard;
  } cases[] = {
      // The default set-up.
      {{"AM", 1.39f, 0.005f, 33, 48, 0, "MEDIUM"}, {0, 1390000, 8000, 48, 0, 2}},
      {{"USB", 14.2f, 0.001f, 12, 63, 63, "FAST"}, {1, 14200000, 2700, 63, 63, 3}},
      {{"LSB", 7.1f, 0.001f, 26, 0, 20, "SLOW"}, {2, 7100000, 675, 0, 20, 1}},
      {{"CW", 7.0f, 0.001f, 32, 30, 40, "FAST"}, {3, 7000000, 300, 30, 40, 3}},
      {{"CW", 29.999f, 0.00001f, 30, 1, 62, "MEDIUM"}, {3, 29999000, 375, 1, 62, 2}},
      {{"USB", 0.1f, 0.001f, 0, 10, 10, "SLOW"}, {1, 100000, 6000, 10, 10, 1}},
      {{"AM", 9.58f, 0.005f, 5, 20, 5, "FAST"}, {0, 9580000, 4500, 20, 5, 3}},
  };
  for (const auto& c : cases) {
    const DeviceState s = ReceiverAfterResend(c.set_up);
    const std::string name = std::string(c.set_up.mode) + " " + std::to_string(c.set_up.mhz);
    EXPECT_EQ(s.commands, 6) << name;
    EXPECT_EQ(s.mode, c.heard.mode) << name;
    // Single precision and the fine word's whole units leave the panel's
    // words under a hertz off; a mode offset or a sideband wrong by one
    // entry is 10 Hz or more.
    EXPECT_NEAR(s.tuned_mhz * 1e6, c.heard.dial_hz, 2) << name;
    EXPECT_EQ(FilterWidthHz(s.filter), c.heard.width_hz) << name;
    EXPECT_EQ(s.speaker_level, c.heard.speaker_level) << name;
    EXPECT_EQ(s.line_level, c.heard.line_level) << name;
    EXPECT_EQ(s.agc, c.heard.agc) << name;
  }
}

TEST(PanelMeetsReceiver, EveryFilterThePanelShowsIsTheWidthTheReceiverUses) {
  for (int number = 0; number <= 33; ++number) {
    const float filter = static_cast<float>(number);
    const DeviceState s = ReceiverAfterResend({"USB", 14.2f, 0.001f, filter, 48, 0, "MEDIUM"});
    ASSERT_EQ(s.filter, number);
    EXPECT_EQ(FilterWidthHz(s.filter), static_cast<int>(FilterBandwidth(filter))) << number;
  }
}

TEST(PanelMeetsReceiver, EveryModeAndAgcThePanelOffersIsTheOneTheReceiverTakes) {
  for (const korvanta::ModeRow& mode : kModeTable) {
    const DeviceState s = ReceiverAfterResend({mode.name.data(), 7.1f, 0.001f, 0, 48, 0, "FAST"});
    const std::optional<ReceiverMode> heard = ModeOfNumber(s.mode);
    ASSERT_TRUE(heard) << mode.name;
    EXPECT_EQ(heard->name, mode.name);
  }
  const struct {
    const char* name;
    int speed;
  } speeds[] = {{"SLOW", 1}, {"MEDIUM", 2}, {"FAST", 3}};
  for (const auto& speed : speeds) {
    const DeviceState s = ReceiverAfterResend({"AM", 7.1f, 0.005f, 0, 48, 0, speed.name});
    EXPECT_EQ(s.agc, speed.speed) << speed.name;
  }
}

}  // namespace
}  // namespace korvanta::sim
