// What the client believes of a server's answers: numbers inside what the
// receiver can give, RPRT codes of a few digits; everything else refused
// with the answer shown safely.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/rigctld_client.h"

namespace korvanta::scan {
namespace {

// Feeds RigctldClient canned server answers, one per table row, and compares what comes back with
// the row's expected text. Each row builds its own channel and client, so no state passes between
// rows. Outcome folds a returned value and a thrown ProtocolError into one string, which lets
// accepted and refused answers share a table. The last test needs no client and calls QuotedAnswer
// directly.
class OneAnswer : public LineChannel {
 public:
  explicit OneAnswer(std::string answer) : answer_(std::move(answer)) {}
  // The request is ignored, so one answer serves every command. The command named in an expected
  // error therefore comes from the client, not from this channel.
  std::string Ask(const std::string&) override { return answer_; }

 private:
  std::string answer_;
};

// Runs `read` and tells what came of it: the value as text, or the error.
template <typename Read>
std::string Outcome(Read read) {
  try {
    // Only ProtocolError becomes text; an exception of another type escapes and fails the test.
    // The "error: " prefix keeps a refusal from passing as a value.
    return read();
  } catch (const ProtocolError& error) {
    return std::string("error: ") + error.what();
  }
}

TEST(RigctldAnswers, FrequencyReadBack) {
  struct Case {
    std::string answer;
    std::string outcome;
  };
  // Finite numbers outside the range and text that is no finite number get different messages:
  // 1e300 is refused by range, "nan" and "9.5e6x" as unexpected. Fractions are rounded, not cut:
  // 9514999.6 gives 9515000, where truncation would give 9514999.
  const std::vector<Case> cases = {
      {"9580000", "9580000"},
      {"100000", "100000"},              // the lowest the receiver tunes
      {"30000000", "30000000"},          // the highest
      {"9514999.6", "9515000"},          // a server in floating point
      {"7100000.000000 ", "7100000"},
      {"99999", "error: the server answered f with \"99999\", not a frequency from 0.1 to 30 MHz the receiver tunes"},
      {"30000001", "error: the server answered f with \"30000001\", not a frequency from 0.1 to 30 MHz the receiver tunes"},
      {"1e300", "error: the server answered f with \"1e300\", not a frequency from 0.1 to 30 MHz the receiver tunes"},
      {"-9223372036854775808",
       "error: the server answered f with \"-9223372036854775808\", not a frequency from 0.1 to 30 MHz the "
       "receiver tunes"},
      {"nan", "error: unexpected answer to f: \"nan\""},
      {"inf", "error: unexpected answer to f: \"inf\""},
      {"RPRT -11", "error: the server cannot read the frequency (feature not available)"},
      {"", "error: unexpected answer to f: \"\""},
      {"9.5e6x", "error: unexpected answer to f: \"9.5e6x\""},
  };
  for (const Case& c : cases) {
    OneAnswer server(c.answer);
    RigctldClient rig(server);
    EXPECT_EQ(Outcome([&] { return std::to_string(rig.Frequency()); }), c.outcome) << c.answer;
  }
}

TEST(RigctldAnswers, ReportCodesOfASet) {
  struct Case {
    std::string answer;
    std::string outcome;
  };
  // A well-formed report is returned even when it is a failure code, so -9 is a value here and not
  // an error. Three digits are the limit: 999 passes, 1000 does not. -2147483649 is one below the
  // smallest 32-bit int.
  const std::vector<Case> cases = {
      {"RPRT 0", "0"},
      {"RPRT -9", "-9"},
      {"RPRT -11 ", "-11"},
      {"RPRT 999", "999"},
      {"RPRT 1000", "error: unexpected answer to F: \"RPRT 1000\""},
      {"RPRT 1e300", "error: unexpected answer to F: \"RPRT 1e300\""},
      {"RPRT -2147483649", "error: unexpected answer to F: \"RPRT -2147483649\""},
      {"RPRT -1.5", "error: unexpected answer to F: \"RPRT -1.5\""},
      {"RPRT ", "error: unexpected answer to F: \"RPRT \""},
      {"RPRT +0", "error: unexpected answer to F: \"RPRT +0\""},
      {"0", "error: unexpected answer to F: \"0\""},
  };
  for (const Case& c : cases) {
    OneAnswer server(c.answer);
    RigctldClient rig(server);
    EXPECT_EQ(Outcome([&] { return std::to_string(rig.SetFrequency(9'500'000)); }), c.outcome) << c.answer;
  }
}

TEST(RigctldAnswers, LevelsWithinAnyReading) {
  struct Case {
    std::string answer;
    std::string strength;  // "db" or "report N" or the error
    std::string raw;
  };
  // Each answer is read twice, under different limits: 1000.5 is refused as a strength but rounds
  // to raw 1001. A report code reaches the caller of Strength, while RawStrength gives only an
  // empty optional.
  const std::vector<Case> cases = {
      {"-20", "db -20.0", "raw -20"},
      {"34.4", "db 34.4", "raw 34"},
      {"-1000", "db -1000.0", "raw -1000"},
      {"1000.5", "error: the server answered l STRENGTH with \"1000.5\", beyond any reading", "raw 1001"},
      {"32895", "error: the server answered l STRENGTH with \"32895\", beyond any reading", "raw 32895"},
      {"1e300", "error: the server answered l STRENGTH with \"1e300\", beyond any reading",
       "error: the server answered l RAWSTR with \"1e300\", beyond any reading"},
      {"-1e30", "error: the server answered l STRENGTH with \"-1e30\", beyond any reading",
       "error: the server answered l RAWSTR with \"-1e30\", beyond any reading"},
      {"RPRT -5", "report -5", "none"},
      {"RPRT 1e300", "error: unexpected answer to l STRENGTH: \"RPRT 1e300\"",
       "error: unexpected answer to l RAWSTR: \"RPRT 1e300\""},
  };
  for (const Case& c : cases) {
    OneAnswer server(c.answer);
    RigctldClient rig(server);
    EXPECT_EQ(Outcome([&] {
                const LevelAnswer level = rig.Strength();
                // The value is empty when the server sent a report code, so this test must precede
                // the dereference below.
                if (!level.value) return "report " + std::to_string(level.report);
                char text[32];
                std::snprintf(text, sizeof text, "db %.1f", *level.value);
                // The lambda's return type is deduced, so both returns must be std::string;
                // returning the array itself would not compile.
                return std::string(text);
              }),
              c.strength)
        << c.answer;
    EXPECT_EQ(Outcome([&] {
                const std::optional<int> raw = rig.RawStrength();
                // Tests presence, not the number: a reading of 0 would still print "raw 0".
                return raw ? "raw " + std::to_string(*raw) : std::string("none");
              }),
              c.raw)
        << c.answer;
  }
}

TEST(RigctldAnswers, AnAnswerInAMessageIsSafeAndShort) {
  struct Case {
    std::string answer;
    std::string quoted;
  };
  // One "?" replaces a whole character, so the three bytes of U+202E give a single mark. The byte
  // count is that of the full answer: 59 + 2 + 2 = 63. The literal "R\xe1" is split before "dio"
  // because the hex escape would otherwise take in the "d".
  const std::vector<Case> cases = {
      {"VFOA", "\"VFOA\""},
      {"\x1b[2J\x1b]0;t\a", "\"?[2J?]0;t?\""},
      {"a\u202Eb\u2066c", "\"a?b?c\""},
      {"R\xe1" "dio", "\"R\u00e1dio\""},  // Latin-1, shown as the character it is
      {std::string(61, 'x'), "\"" + std::string(60, 'x') + "...\" (61 bytes)"},
      // Cut at a whole character: 59 x, then a two-byte letter that would straddle the cut.
      {std::string(59, 'x') + "\u00e9\u00e9", "\"" + std::string(59, 'x') + "...\" (63 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedAnswer(c.answer), c.quoted) << c.answer;
}

}  // namespace
}  // namespace korvanta::scan
