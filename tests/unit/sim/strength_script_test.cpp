// The simulator's scripted band: its lines read or refused, and which signal
// is heard at a frequency and a moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strength_script.h"

namespace korvanta::sim {
namespace {

TEST(StrengthScript, LinesReadOrRefused) {
  struct Case {
    std::string text;
    std::size_t signals;  // read
    std::string problem;  // or refused
  };
  const std::vector<Case> cases = {
      {"7325 0 inf 26000\n", 1, ""},
      {"# a comment\n\n  9410 1.5 3 100 # trailing\r\n7325 0 0 0\n", 2, ""},
      {"", 0, ""},
      {"7325 0 inf\n", 0, "line 1: not KHZ FROM TO STRENGTH (FROM <= TO, STRENGTH 0-32895)"},
      {"7325 0 inf 26000\n7325 5 4 1\n", 0, "line 2: not KHZ FROM TO STRENGTH (FROM <= TO, STRENGTH 0-32895)"},
      {"7325 0 inf 32896\n", 0, "line 1: not KHZ FROM TO STRENGTH (FROM <= TO, STRENGTH 0-32895)"},
      {"7325 inf inf 1\n", 0, "line 1: not KHZ FROM TO STRENGTH (FROM <= TO, STRENGTH 0-32895)"},
      {"7325 0 1e400 1\n", 0, "line 1: not KHZ FROM TO STRENGTH (FROM <= TO, STRENGTH 0-32895)"},
      {"7325x 0 1 1\n", 0, "line 1: not KHZ FROM TO STRENGTH (FROM <= TO, STRENGTH 0-32895)"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<std::vector<ScriptedSignal>> signals = ParseStrengthScript(c.text, problem);
    if (c.problem.empty()) {
      ASSERT_TRUE(signals) << c.text << problem;
      EXPECT_EQ(signals->size(), c.signals) << c.text;
    } else {
      EXPECT_FALSE(signals) << c.text;
      EXPECT_EQ(problem, c.problem) << c.text;
    }
  }
}

TEST(StrengthScript, TheStrongestSignalOnWithinAKilohertz) {
  std::string problem;
  const std::vector<ScriptedSignal> band =
      *ParseStrengthScript("7325 0 10 26000\n7325 5 inf 500\n7326 20 30 30000\n9410 0 inf 100\n", problem);
  struct Case {
    double mhz, seconds, strength;
  };
  const std::vector<Case> cases = {
      {7.325, 0, 26000},      // on from FROM
      {7.325, 9.99, 26000},
      {7.325, 10, 500},       // off at TO; the weaker one goes on
      {7.3259, 25, 30000},    // two within a kHz: the strongest
      {7.3239, 1, 0},         // more than a kHz off
      {7.3251, 3, 26000},
      {9.41, 1e6, 100},
      {5.0, 3, 0},            // nothing scripted there
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptedStrength(band, c.mhz, c.seconds), c.strength) << c.mhz << " " << c.seconds;
}

}  // namespace
}  // namespace korvanta::sim
