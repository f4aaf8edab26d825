// Typed answers that the tuning or a single cannot hold are refused at their
// prompt, so that none of them can end the session: with a receiver known,
// every full redraw tunes, and Q at the end still saves.
#include "program_fixture.h"

namespace korvanta::testing {
namespace {

struct Entry {
  const char* key;
  std::vector<std::string> answers;
};

struct SessionCase {
  const char* what;
  std::vector<Entry> entries;
};

const SessionCase kSessions[] = {
    {"S zero, then an F beyond the single range twice",
     {{"S", {"0", ""}}, {"F", {"1e39"}}, {"F", {"1e39"}}}},
    {"S not a number, S nan", {{"S", {"abc", ""}}, {"S", {"nan", ""}}}},
    {"S beyond the single range", {{"S", {"1e39", ""}}, {"S", {"-1e39", ""}}}},
    {"S too small to count", {{"S", {"1e-36", ""}}}},
    {"S tiny but countable, at the top of the band", {{"S", {"1e-30"}}, {"F", {"30"}}}},
    {"S most negative, at the top of the band", {{"S", {"-30001", "-30000"}}, {"F", {"30"}}}},
    {"V, L, C and B beyond the single range",
     {{"V", {"1e39", ""}}, {"L", {"-1e39", ""}}, {"C", {"1e39", ""}}, {"B", {"1e39", ""}}}},
};

TEST(RefusedAnswers, NoTypedAnswerEndsTheSessionAndQSaves) {
  for (const SessionCase& c : kSessions) {
    SCOPED_TRACE(c.what);
    TestRig rig;
    ScriptAfterStartUp(rig);
    for (const Entry& e : c.entries) {
      rig.terminal.Key(e.key, kGap);
      for (const std::string& answer : e.answers) rig.terminal.Type(answer);
    }
    rig.terminal.Key(keys::kUp, kGap);  // tunes at once with the step in force
    rig.terminal.Key("Q", kGap);
    const std::optional<ProgramEnd> end = RunToTheEnd(rig);
    ASSERT_TRUE(end.has_value()) << "the keys ran out before Q ended the run";
    EXPECT_EQ(end->status, 0) << end->error_line;
    EXPECT_TRUE(rig.program.link.ReceiverKnown()) << "a failure dropped the receiver";
    const std::string file = rig.dir.Read("KORVAHST.DAT");
    EXPECT_NE(file.find(",\"A\","), std::string::npos) << "not saved: " << file;
    EXPECT_NE(file.find(",\"B\","), std::string::npos) << "not saved: " << file;
  }
}

}  // namespace
}  // namespace korvanta::testing
