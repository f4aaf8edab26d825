// korvanta-sim's command line: getopt_long options as the panel takes them,
// "--link=PATH" and "--link PATH" alike, and its own messages.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "temp_dir.h"

namespace korvanta::testing {
namespace {

// status is the exit code, or -1 when the shell did not exit normally; out and err are the two
// streams in full.
struct SimRun {
  int status;
  std::string out, err;
};

// Runs the simulator with `args` for at most one second (SIGTERM then,
// which it answers by stopping with 0).
SimRun Sim(const TempDir& dir, const std::string& args) {
  // args goes in unquoted so that the shell splits it and honours its quotes: --id='VER 1040'
  // arrives as one argument. --preserve-status passes on the simulator's own status after the
  // SIGTERM, where timeout would otherwise give 124.
  const std::string command = "cd '" + dir.path().string() + "' && timeout --preserve-status -s TERM 1 '" +
                              std::string(KORVANTA_BIN_DIR) + "/korvanta-sim' " + args +
                              " >out.txt 2>err.txt </dev/null";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.Read("out.txt"), dir.Read("err.txt")};
}

TEST(SimCommandLine, AnswersWithoutRunningAndRefusesWithItsOwnLine) {
  // One directory serves every case, since each run's redirections empty out.txt and err.txt
  // first.
  TempDir dir;
  const struct {
    std::string args;
    int status;
    std::string out_start, err_start;
  } cases[] = {
      {"--version", 0, "korvanta-sim 1.11\n", ""},
      {"-V", 0, "korvanta-sim 1.11\n", ""},
      {"--help", 0, "usage: korvanta-sim --link=PATH [options]\n", ""},
      {"-h", 0, "usage: korvanta-sim --link=PATH [options]\n", ""},
      {"", 2, "", "korvanta-sim: --link=PATH is required\nusage: korvanta-sim "},
      {"--bogus", 2, "", "korvanta-sim: unknown option '--bogus'\nusage: korvanta-sim "},
      {"--link", 2, "", "korvanta-sim: --link needs a value\nusage: korvanta-sim "},
      {"--link=l --hangup-after=soon", 2, "", "korvanta-sim: --hangup-after needs seconds, not 'soon'\n"},
      {"--link=l stray", 2, "", "korvanta-sim: unexpected argument 'stray'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const SimRun run = Sim(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.substr(0, c.out_start.size()), c.out_start);
    EXPECT_EQ(run.err.substr(0, c.err_start.size()), c.err_start);
    // An empty prefix matches whatever was printed, so a refusal needs this to show that nothing
    // went to stdout. An empty err_start has no such check: stderr is left open for the four
    // answers.
    if (c.out_start.empty()) {
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(SimCommandLine, ValuesAfterAnEqualsSignOrAsTheNextArgument) {
  for (const std::string form : {"--link=line --log=sim.log --id='VER 1040'", "--link line --log sim.log --id 'VER 1040'"}) {
    SCOPED_TRACE(form);
    // Fresh for each form, so the log read below is this run's own.
    TempDir dir;
    const SimRun run = Sim(dir, form);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("/dev/pts/", 0), 0u) << run.out;  // the line it made
    EXPECT_NE(dir.Read("sim.log").find(" event line /dev/pts/"), std::string::npos);
    EXPECT_FALSE(dir.Exists("line"));  // removed when it stopped
  }
}

}  // namespace
}  // namespace korvanta::testing
