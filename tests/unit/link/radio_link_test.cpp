// The channel operations of the link: the clean-up before a query, the reads,
// the ROM version and the delay calibration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_time_error.h"
#include "fake_clock.h"
#include "link/calibrate_delay.h"
#include "link/radio_link.h"
#include "script_port.h"

namespace korvanta {
namespace {

using testing::FakeClock;
using testing::ScriptPort;

struct LinkFixture {
  LinkFixture() { link.Open(); }
  FakeClock clock;
  ScriptPort port{clock};
  RadioLink link{port, clock, "script-port"};  // discard bound 250 ms
};

struct Arrival {
  std::int64_t after_ms;
  std::string bytes;
};

struct DiscardCase {
  const char* name;
  std::string waiting;            // bytes waiting when the clean-up starts
  std::vector<Arrival> later;     // bytes that come while it runs
  std::string left;               // what stays queued
  std::int64_t waited_ms;         // time spent waiting for the field's end
};

TEST(DiscardPendingLine, TableOfCases) {
  using namespace std::string_literals;
  const DiscardCase cases[] = {
      {"nothing_waiting", "", {{5, "late\r"}}, "late\r", 0},
      {"stale_banner", "DSP START\rVER 1066\r", {}, "VER 1066\r", 0},
      {"comma_ends_field", "   abc,def\r", {}, "def\r", 0},
      {"leading_spaces_then_cr", "  \rX", {}, "X", 0},
      {"quoted_then_spaces_comma", "\"a,b\r\"  ,rest", {}, "rest", 0},
      {"quoted_then_cr", "\"q\"\rZ", {}, "Z", 0},
      {"quoted_then_other_byte_stays", "\"q\" x,", {}, "x,", 0},
      {"cr_after_lf_does_not_end", "ab\n\rcd\rEF", {}, "EF", 0},
      {"zero_bytes_pass", "\0\x58\x01\r\0"s, {}, "\0"s, 0},
      {"field_completed_later", "DSP ST", {{10, "ART\rVER"}}, "VER", 10},
      {"quote_closed_later", "\"DSP", {{30, " START\"\rok"}}, "ok", 30},
      {"bound_lone_line_feed", "\n", {{400, "\r"}}, "\r", 250},
      {"bound_only_spaces", "   ", {}, "", 250},
      {"bound_open_quote", "\"abc", {}, "", 250},
  };
  for (const DiscardCase& c : cases) {
    SCOPED_TRACE(c.name);
    LinkFixture f;
    f.port.Arrive(c.waiting);
    for (const Arrival& a : c.later) f.port.Arrive(a.bytes, a.after_ms);
    f.link.DiscardPendingLine();
    EXPECT_EQ(f.clock.MonotonicMs(), c.waited_ms);
    f.clock.Advance(1000);  // let anything still due arrive
    EXPECT_EQ(f.link.ReadAllWaiting(), c.left);
  }
}

TEST(RadioLinkReads, PeekedBytesComeFirstAndCountOnce) {
  LinkFixture f;
  f.port.Arrive("X\x01");
  EXPECT_EQ(f.link.PeekWaiting(), "X\x01");
  f.port.Arrive("\x02\r");
  EXPECT_EQ(f.link.BytesWaiting(), 4u);
  EXPECT_EQ(f.link.ReadAllWaiting(), "X\x01\x02\r");
  EXPECT_EQ(f.link.BytesWaiting(), 0u);
}

TEST(RadioLinkReads, SendLineAddsOneCarriageReturnSendRawNone) {
  LinkFixture f;
  f.link.SendRaw("?\r");
  f.link.SendLine("X\r");
  EXPECT_EQ(f.port.written, "?\rX\r\r");
}

TEST(RadioLinkChannel, VanishedDeviceMarksChannelUntilReopened) {
  LinkFixture f;
  f.port.gone = true;
  EXPECT_EQ(f.link.BytesWaiting(), 0u);  // never fails
  try {
    f.link.ReadAllWaiting();
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorNumber::kDeviceIoError);
  }
  EXPECT_TRUE(f.link.ChannelFailed());
  f.port.gone = false;
  f.link.Open();
  EXPECT_FALSE(f.link.ChannelFailed());
  EXPECT_EQ(f.port.opens, 2);
}

TEST(RadioLinkChannel, OtherFailuresDoNotMarkTheChannel) {
  LinkFixture f;
  f.port.fail_open = true;
  EXPECT_THROW(f.link.Open(), RunTimeError);
  EXPECT_FALSE(f.link.ChannelFailed());
}

TEST(RomVersion, CharactersFiveToSeven) {
  struct Case {
    std::string id;
    double version;
  };
  const Case cases[] = {
      {"VER 1066\r", 1.06}, {"", 0},        {"VER\r", 0},    {"VER 1", 0.01},
      {"VER 10", 0.1},      {"VER  99x", 0.99}, {"VER abc\r", 0}, {"VER 2.5\r", 0.025},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_DOUBLE_EQ(RomVersionOf(c.id), c.version);
  }
}

// Each trial is one delay of 25 ms on the fake clock; the second shown moves
// on at 50 hundredths.
// The trials count passes only: none of them waits on the clock, so the
// identification can leave as soon as the port is open. Passes take no time
// on the fake clock, so the second never changes and the count reaches its
// ceiling.
TEST(CalibrateDelay, TrialsCountPassesWithoutWaitingOnTheClock) {
  const struct {
    int seconds, hundredths;  // start time 12:00:ss.hh
  } cases[] = {{0, 48}, {0, 0}, {59, 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.seconds) + "." +
                 ::testing::PrintToString(c.hundredths));
    LinkFixture f;
    f.clock.SetTimeOfDay(12, 0, c.seconds, c.hundredths);
    CalibrateDelay(f.link, f.clock);
    EXPECT_EQ(f.link.delay_count(), 20000);
    EXPECT_EQ(f.clock.MonotonicMs(), 0);
  }
}

}  // namespace
}  // namespace korvanta
