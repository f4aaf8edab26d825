// korvanta --trace: every byte both ways, as the receiver's own log has them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_pane.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

using LineTrace = ProgramPane;

// The hex of every line "<time> <kind> <hex>" of a trace or a simulator log,
// joined by blanks; each line's time must not go back.
std::string BytesOf(const std::vector<std::string>& lines, const std::string& kind) {
  std::string all;
  double last = 0;
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    double time = 0;
    std::string word;
    fields >> time >> word;
    EXPECT_GE(time, last) << line;
    last = time;
    if (word != kind) continue;
    std::string hex;
    std::getline(fields >> std::ws, hex);
    all += (all.empty() ? "" : " ") + hex;
  }
  return all;
}

TEST_F(LineTrace, HoldsEveryByteBothWays) {
  fs::create_directory(dir_.path() / "line");
  SimProcess sim(dir_.path() / "line");
  ASSERT_TRUE(sim.running());
  const std::string link = (dir_.path() / "line" / "korvanta-serial").string();
  {
    TmuxSession pane(Panel("", "--port " + ShellQuote(link) + " --trace trace.log"), dir_.path());
    ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
    pane.SendKey("Up");  // one tuning command besides start-up and the polls
    ASSERT_TRUE(pane.WaitForRow(9, " F)requency =  1.39500 ")) << Dump(pane);
    pane.SendKey("q");
    ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
    EXPECT_EQ(pane.ExitStatus(), 0);
  }
  std::vector<std::string> trace;
  std::istringstream text(dir_.Read("trace.log"));
  for (std::string line; std::getline(text, line);) trace.push_back(line);
  ASSERT_GE(trace.size(), 4u);
  EXPECT_NE(trace.front().find(" event open " + link), std::string::npos) << trace.front();
  EXPECT_NE(trace.back().find(" event close"), std::string::npos) << trace.back();
  const std::string sent = BytesOf(trace, "out");
  EXPECT_EQ(sent.rfind("3F 0D", 0), 0u) << sent;  // the identification query first
  // The receiver has read everything the panel sent (it may still be at it).
  EXPECT_TRUE(Eventually([&] { return sim.BytesIn() == sent; }, 5000))
      << "sent " << sent << "\nreceived " << sim.BytesIn();
  // What the panel read is what the receiver sent, up to answers in flight at
  // the quit.
  const std::string read = BytesOf(trace, "in");
  const std::string answered = BytesOf(sim.LogLines(), "out");
  EXPECT_FALSE(read.empty());
  EXPECT_EQ(answered.rfind(read, 0), 0u) << "read " << read << "\nanswered " << answered;
}

}  // namespace
}  // namespace korvanta::testing
