// korvanta-scan against a server that lies, floods or stalls: each ends the
// scan with one clear line, nothing the server sent reaches the terminal
// raw, and no frequency goes out that was not read as the receiver's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "companion_run.h"
#include "scripted_rig_server.h"
#include "temp_dir.h"

namespace korvanta::testing {
namespace {

ScriptedAnswer Line(const std::string& text) { return {ScriptedAnswer::Kind::kBytes, text + "\n", 0}; }

// No byte of the text is a control but the line end, nor a bidi override.
bool PlainText(const std::string& text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return false;
  }
  return text.find("\u202E") == std::string::npos;
}

struct Hostile {
  const char* name;
  // Answers the server gives instead of the honest ones; the receiver is
  // found on 9.5 MHz.
  std::function<std::optional<ScriptedAnswer>(const std::string&)> lie;
  std::string message;  // the line after "korvanta-scan: ", "PORT" for the port
  std::vector<std::string> sets;  // every F the scan sent, in order
};

std::vector<Hostile> Cases() {
  return {
      {"EndlessFirstAnswer",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == "f") return ScriptedAnswer{ScriptedAnswer::Kind::kFlood, std::string(1000, '7'), 0};
         return std::nullopt;
       },
       "127.0.0.1:PORT sent an answer line longer than 4096 bytes", {}},
      {"EndlessStrengthAnswerAfterTheSet",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == "l STRENGTH") return ScriptedAnswer{ScriptedAnswer::Kind::kFlood, "-20-20-20-20", 0};
         return std::nullopt;
       },
       // The connection cannot be trusted after it: no set to put the receiver back.
       "127.0.0.1:PORT sent an answer line longer than 4096 bytes", {"F 9400000"}},
      {"HugeFrequency",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == "f") return Line("1e300");
         return std::nullopt;
       },
       "the server answered f with \"1e300\", not a frequency from 0.1 to 30 MHz the receiver tunes", {}},
      {"FrequencyAboveTheRange",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == "f") return Line("145000000");
         return std::nullopt;
       },
       "the server answered f with \"145000000\", not a frequency from 0.1 to 30 MHz the receiver tunes", {}},
      {"ReadBackOfANegativeFrequency",
       [asked = std::make_shared<int>(0)](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == "f" && ++*asked == 2) return Line("-9223372036854775808");
         return std::nullopt;
       },
       "the server answered f with \"-9223372036854775808\", not a frequency from 0.1 to 30 MHz the receiver "
       "tunes",
       {"F 9400000", "F 9500000"}},  // back to where it was found, never to the lie
      {"ReportOfAHugeNumber",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line.rfind("F 94", 0) == 0) return Line("RPRT 1e300");
         return std::nullopt;
       },
       "unexpected answer to F: \"RPRT 1e300\"", {"F 9400000", "F 9500000"}},
      {"HugeStrength",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == "l STRENGTH") return Line("1e300");
         return std::nullopt;
       },
       "the server answered l STRENGTH with \"1e300\", beyond any reading", {"F 9400000", "F 9500000"}},
      {"HugeRawReading",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == "l RAWSTR") return Line("-1e30");
         return std::nullopt;
       },
       "the server answered l RAWSTR with \"-1e30\", beyond any reading", {"F 9400000", "F 9500000"}},
      {"EscapeSequencesInAnAnswer",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == "f") return Line("\x1b]0;owned\a\x1b[2J\x1b[31mred\u202Etxt.exe");
         return std::nullopt;
       },
       "unexpected answer to f: \"?]0;owned??[2J?[31mred?txt.exe\"", {}},
      {"ALongAnswerIsQuotedInPart",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == "f") return Line(std::string(3000, 'x'));
         return std::nullopt;
       },
       "unexpected answer to f: \"" + std::string(60, 'x') + "...\" (3000 bytes)", {}},
  };
}

class ScanFacingAHostileServer : public ::testing::TestWithParam<Hostile> {};

TEST_P(ScanFacingAHostileServer, EndsWithOneClearLine) {
  const Hostile& hostile = GetParam();
  ScriptedRigServer server(HonestRigExcept(9'500'000, hostile.lie));
  TempDir dir;
  const Finished run = RunInDir(Program("korvanta-scan", {"--host", std::to_string(server.port()), "9.40",
                                                          "9.41", "5kHz", "--ascii"}),
                                dir.path());
  EXPECT_EQ(run.status, 1);
  std::string expected = "korvanta-scan: " + hostile.message + "\n";
  if (const std::size_t at = expected.find("PORT"); at != std::string::npos) {
    expected.replace(at, 4, std::to_string(server.port()));
  }
  EXPECT_EQ(run.err, expected);
  EXPECT_TRUE(PlainText(run.err));
  EXPECT_TRUE(PlainText(run.out));
  std::vector<std::string> sets;
  for (const std::string& line : server.Received()) {
    if (line.rfind("F", 0) == 0) sets.push_back(line);
  }
  EXPECT_EQ(sets, hostile.sets);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanFacingAHostileServer, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Hostile>& item) { return std::string(item.param.name); });

// A server that keeps an answer coming, a byte at a time, is given the
// answer time and no more: the deadline holds while bytes arrive.
TEST(ScanFacingAHostileServerSlowly, AnAnswerThatNeverEndsIsCutAtTheDeadline) {
  ScriptedRigServer server(HonestRigExcept(9'500'000, [](const std::string& line) -> std::optional<ScriptedAnswer> {
    if (line == "f") return ScriptedAnswer{ScriptedAnswer::Kind::kTrickle, "9500", 20};
    return std::nullopt;
  }));
  TempDir dir;
  const Finished run = RunInDir(
      Program("korvanta-scan", {"--host", std::to_string(server.port()), "9.40", "9.41", "5kHz"}), dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvanta-scan: 127.0.0.1:" + std::to_string(server.port()) +
                         " did not end its answer within 5000 ms\n");
  // Bytes kept coming all the while (about 250 at 20 ms), below the
  // length bound: only the deadline ended it.
  EXPECT_GT(server.BytesSent(), 50u);
  EXPECT_LT(server.BytesSent(), 4096u);
}

}  // namespace
}  // namespace korvanta::testing
