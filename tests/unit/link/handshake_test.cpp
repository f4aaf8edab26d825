// The identification on a line that does not start empty: what waits when
// the query goes out is thrown away, the answer is the last "VER nnnn" line
// (earlier answers still on their way come ahead of it), and a bare "Z" or
// an empty line ahead of an answer is no part of the receiver's id. The
// query on the wire stays "?" CR, once, and goes out at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_clock.h"
#include "link/handshake.h"
#include "link/radio_link.h"
#include "script_port.h"

namespace korvanta {
namespace {

using testing::FakeClock;
using testing::ScriptPort;

struct Arrival {
  std::int64_t after_ms;  // from the open
  std::string bytes;
};

struct DrainCase {
  const char* name;
  std::vector<Arrival> before;  // on the line before the query goes out
  std::string answer;           // the receiver's answer, 10 ms after the query
  std::string id;               // the id kept; empty: none
  std::int64_t query_at_ms;     // when "?" CR went out
  bool id_is_prefix = false;    // the id only starts with `id`
};

// Bytes every 8 ms (one character time at 1200 bit/s is 8.3 ms) from 0 to
// `until_ms`: a line still busy with another program's answers.
std::vector<Arrival> Busy(std::int64_t until_ms, const std::string& each = "X") {
  std::vector<Arrival> arrivals;
  for (std::int64_t at = 0; at <= until_ms; at += 8) arrivals.push_back({at, each});
  return arrivals;
}

TEST(IdentificationDrain, TableOfCases) {
  const DrainCase cases[] = {
      {"nothing_waiting", {}, "VER 1066\r", "VER 1066\r", 0},
      // What waits at the query goes; the tail still arriving after it comes
      // ahead of the answer.
      {"stale_poll_answers_waiting",
       {{0, "\x9c;\rZ\rX\x9c"}, {8, "+"}, {16, "\r"}, {24, "Z"}, {32, "\r"}},
       "VER 1066\r", "VER 1066\r", 0},
      {"tail_with_a_gap", {{0, "X\x01"}, {40, "\x02\r"}, {85, "Z\r"}}, "VER 1066\r", "VER 1066\r", 0},
      // Whole earlier answers, more than four bytes and ending in a CR, that
      // come at once with the answer are not taken for it.
      {"earlier_answers_in_flight", {{0, "X\x01"}, {4, "\x02\r"}, {12, "X\x03\x04\r"}}, "VER 1066\r",
       "VER 1066\r", 0},
      {"an_earlier_query_answered_first", {{5, "VER 1050\r"}}, "VER 1066\r", "VER 1066\r", 0},
      // A version line still arriving after a whole one is waited for.
      {"a_later_version_line_still_arriving", {{5, "VER 1050\rVER 10"}, {60, "66\r"}}, "", "VER 1066\r", 0},
      {"bare_z_before_ver", {}, "Z\rVER 1066\r", "VER 1066\r", 0},
      {"empty_line_before_ver", {}, "\rVER 1066\r", "VER 1066\r", 0},
      {"both_several_times", {}, "\rZ\r\rZ\rVER 1066\r", "VER 1066\r", 0},
      // Only whole "Z" CR lines go: a "Z" that starts a longer line stays.
      {"z_that_starts_a_line_stays", {}, "ZVER 1066\r", "ZVER 1066\r", 0},
      {"only_z_is_no_receiver", {}, "Z\rZ\rZ\r", "", 0},
      // A line that never falls quiet holds no answer of the usual form; at
      // the last look what keeps coming is read, as on any line.
      {"never_quiet", Busy(5000), "VER 1066\r", "XXXXX", 0, true},
  };
  for (const DrainCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    ScriptPort port(clock);
    RadioLink link(port, clock, "script-port");
    link.Open();
    const std::int64_t opened = clock.MonotonicMs();
    for (const Arrival& a : c.before) port.Arrive(a.bytes, a.after_ms);
    std::int64_t query_at = -1;
    port.answer = [&](std::string_view bytes) {
      if (bytes == "?\r") {
        query_at = clock.MonotonicMs() - opened;
        port.Arrive(c.answer, 10);
      }
      return std::string();
    };
    const bool known = QueryIdentification(link);
    EXPECT_EQ(port.written, "?\r");
    EXPECT_EQ(query_at, c.query_at_ms);
    EXPECT_EQ(known, !c.id.empty()) << link.receiver_id();
    EXPECT_EQ(c.id_is_prefix ? link.receiver_id().substr(0, c.id.size()) : link.receiver_id(), c.id);
  }
}

// An answer that pauses on its way (a loaded machine, an adapter passing
// bytes on in bursts) is still read whole: without its CR it is taken only
// at the ninth delay.
TEST(IdentificationPause, TableOfCases) {
  struct PauseCase {
    const char* name;
    std::vector<Arrival> answer;  // from the query
    std::string id;
  };
  const PauseCase cases[] = {
      {"pause_after_five_bytes", {{10, "VER 1"}, {60, "066\r"}}, "VER 1066\r"},
      {"long_pause", {{10, "VER 1"}, {150, "066\r"}}, "VER 1066\r"},
      {"pause_after_six_bytes", {{10, "VER 10"}, {45, "66\r"}}, "VER 1066\r"},
      {"two_pauses", {{10, "VER "}, {50, "10"}, {95, "66\r"}}, "VER 1066\r"},
      // An answer that never ends in a CR still counts.
      {"no_cr_ever", {{10, "VER 1066"}}, "VER 1066"},
      {"no_cr_after_a_pause", {{10, "VER 1"}, {60, "066"}}, "VER 1066"},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    ScriptPort port(clock);
    RadioLink link(port, clock, "script-port");
    link.Open();
    port.answer = [&](std::string_view bytes) {
      if (bytes == "?\r") {
        for (const Arrival& a : c.answer) port.Arrive(a.bytes, a.after_ms);
      }
      return std::string();
    };
    EXPECT_TRUE(QueryIdentification(link));
    EXPECT_EQ(port.written, "?\r");
    EXPECT_EQ(link.receiver_id(), c.id);
  }
}

}  // namespace
}  // namespace korvanta
