// The two lines a poll draws.
#include <gtest/gtest.h>

#include <string>

#include "base/run_time_error.h"
#include "panel/program.h"
#include "panel/strength_lines.h"
#include "screen/console.h"
#include "scripted_terminal.h"
#include "script_port.h"
#include "platform/files/posix_file_system.h"

namespace korvanta {
namespace {

using namespace std::string_literals;
using testing::FakeClock;
using testing::ScriptedTerminal;
using testing::ScriptPort;

// A program on a scripted port whose receiver answers "X" CR CR with `reply`.
struct PollFixture {
  explicit PollFixture(std::string reply) {
    // The reply is captured by copy because the lambda outlives the constructor's parameter. Bytes
    // other than the exact query get silence.
    port.answer = [reply](std::string_view bytes) {
      return bytes == "X\r\r" ? reply : std::string();
    };
    program.link.Open();
    // A poll sends its query only when this id is not empty.
    program.link.set_receiver_id("VER 1066\r");
    program.live.mode_name = "AM";
    program.live.filter = 33;
    program.live.agc_name = "MEDIUM";
    program.vfos.active = 'A';
  }
  std::string Trimmed(int row) const {
    // Trailing blanks are cut so that expected rows need no padding, and a row with nothing drawn
    // compares equal to an empty string.
    std::string text = console.screen().RowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // The order of these members matters: the clock is built first and destroyed last, as the
  // terminal, console and port refer to it, and the program refers to the console, port and files.
  FakeClock clock;
  ScriptedTerminal terminal{clock};
  Console console{terminal, clock};
  ScriptPort port{clock};
  PosixFileSystem files;
  Program program{console, port, files, "script-port"};
};

const char* const kStatusLine = " 12:00:00  AM   8000   VFO A   MEDIUM";

TEST(PollSignalStrength, WorkedStrengthValuesAndBars) {
  struct Case {
    std::string reply;
    const char* row7;
  };
  // Replies with a zero byte need the s suffix, or the string would end at that byte. From raw 10
  // up the number is 20 log10(raw) - 5, with one bar mark for each 2 dB above 15: raw 1000 gives
  // 60 - 5 = 55.0 and (55 - 15) / 2 = 20 marks.
  const Case cases[] = {
      {"X\0\0\r"s, "    4.9"},
      {"X\0\x01\r"s, "    5.0"},
      {"X\0\x0a\r"s, "   15.0"},
      {"X\0\x64\r"s, "   35.0  =========="},
      {"X\x07\x68\r"s, "   55.0  ===================="},  // 7 x 128 + 104 = 1000
      {"X\xff\xff\r", "   85.3  ==================================="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row7);
    PollFixture f(c.reply);
    PollSignalStrength(f.program);
    EXPECT_EQ(f.Trimmed(7), c.row7);
    EXPECT_EQ(f.Trimmed(5), kStatusLine);
    EXPECT_EQ(f.console.screen().Row(), 7);
    EXPECT_EQ(f.console.screen().Column(), 2);
    EXPECT_EQ(f.port.written, "X\r\r");
  }
}

TEST(PollSignalStrength, NoReceiverSendsAndDrawsNothing) {
  PollFixture f("X\0\x64\r"s);
  f.program.link.set_receiver_id("");
  PollSignalStrength(f.program);
  EXPECT_EQ(f.port.written, "");
  EXPECT_EQ(f.Trimmed(5), "");
  EXPECT_EQ(f.Trimmed(7), "");
  // The fake clock has not moved, so the poll returned without waiting for anything.
  EXPECT_EQ(f.clock.MonotonicMs(), 0);
}

TEST(PollSignalStrength, AnswerWithoutXDrawsNothingAndTakesTheBytes) {
  PollFixture f("Z\rZ\r\x01");
  PollSignalStrength(f.program);
  EXPECT_EQ(f.Trimmed(5), "");
  EXPECT_EQ(f.Trimmed(7), "");
  // Bytes left waiting here would be taken for the start of the next poll's answer.
  EXPECT_EQ(f.program.link.BytesWaiting(), 0u);
}

TEST(PollSignalStrength, FourByteReplyIsEnoughWithoutWaitingForTheBound) {
  PollFixture f("X\0\x64\r"s);  // no answer to the second CR
  PollSignalStrength(f.program);
  EXPECT_EQ(f.Trimmed(7), "   35.0  ==========");
  EXPECT_LT(f.clock.MonotonicMs(), f.program.link.timings().reply_bound_ms);
}

TEST(PollSignalStrength, SilentReceiverIsDeviceTimeoutAtTheBound) {
  PollFixture f("");
  try {
    PollSignalStrength(f.program);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    // Silence is an error for the caller to handle, unlike an answer without X, which the poll
    // passes over.
    EXPECT_EQ(e.kind(), ErrorNumber::kDeviceTimeout);
  }
  EXPECT_EQ(f.Trimmed(7), "");
}

TEST(PollSignalStrength, StaleLineIsCleanedUpBeforeTheQuery) {
  PollFixture f("X\0\x0a\r"s);
  // These bytes arrive before the query, so unless they are cleared they would stand in front of
  // the reply's X.
  f.port.Arrive("Z\r");
  PollSignalStrength(f.program);
  EXPECT_EQ(f.Trimmed(7), "   15.0");
}

}  // namespace
}  // namespace korvanta
