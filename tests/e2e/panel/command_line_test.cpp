// The real program's command line: what ends before the port is opened, and
// which port a run reaches (--port, then KORVANTA_PORT).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "open_watch.h"
#include "program_pane.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

using CommandLine = ProgramPane;

TEST_F(CommandLine, HelpVersionAndUsageErrorsNeverOpenThePort) {
  // A FIFO as the port, alone in a watched directory: any open of it is seen.
  const fs::path line_dir = dir_.path() / "line";
  fs::create_directory(line_dir);
  const std::string fifo = (line_dir / "port").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string env = "KORVANTA_PORT=" + ShellQuote(fifo);
  const std::string port = "--port " + ShellQuote(fifo);
  struct Case {
    std::string args;
    int status;
    std::string on_screen;    // standard output, on the terminal
    std::string error_start;  // standard error
  };
  const std::vector<Case> cases = {
      {port + " --help", 0, "usage: korvanta [-p DEVICE] [-d DIRECTORY] [--trace FILE]", ""},
      {"-h", 0, "  -p, --port DEVICE ", ""},
      {port + " --version", 0, "korvanta 1.11", ""},
      {"-V", 0, "|korvanta 1.11 ", ""},
      {port + " --bogus", 2, "", "korvanta: unknown option '--bogus'\nusage: korvanta "},
      {port + " stray", 2, "", "korvanta: unexpected argument 'stray'\nusage: korvanta "},
      {port + " --listen 0", 2, "", "korvanta: --listen wants [ADDRESS:]PORT"},
      {"--dir", 2, "", "korvanta: --dir needs a value\nusage: korvanta "},
  };
  OpenWatch watch(line_dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    TmuxSession pane(PanelThenWait(env, c.args), dir_.path());
    ASSERT_TRUE(pane.WaitForText("[ended " + std::to_string(c.status) + "]", kStartMs)) << Dump(pane);
    EXPECT_NE(Dump(pane).find(c.on_screen), std::string::npos) << Dump(pane);
    pane.SendKey("Enter");
    ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
    EXPECT_EQ(pane.ExitStatus(), c.status);
    EXPECT_EQ(dir_.Read("stderr.txt").rfind(c.error_start, 0), 0u) << dir_.Read("stderr.txt");
    // inotify queues the event before open() returns: the process has ended.
    EXPECT_FALSE(watch.Opened("port", 0));
  }
  // The watch does see an open: the same port in a run.
  TmuxSession pane(Panel(env, port), dir_.path());
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 1);
  EXPECT_TRUE(watch.Opened("port", 0));
  EXPECT_NE(dir_.Read("stderr.txt").find(fifo), std::string::npos) << dir_.Read("stderr.txt");
}

TEST_F(CommandLine, PortOptionThenEnvironmentReachTheReceiver) {
  // Each run gets a receiver of its own, linked away from the built-in
  // relative path, so only the chosen path reaches it.
  const std::string link = ShellQuote((dir_.path() / "line" / "korvanta-serial").string());
  const std::string missing = ShellQuote((dir_.path() / "no-such-port").string());
  struct Case {
    std::string environment, args;
    bool reaches;
  };
  const std::vector<Case> cases = {
      {"", "--port " + link, true},
      {"", "--port=" + link, true},
      {"KORVANTA_PORT=" + link, "", true},
      {"KORVANTA_PORT=" + missing, "-p " + link, true},
      {"KORVANTA_PORT=" + link, "--port " + missing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + " " + c.args);
    fs::remove_all(dir_.path() / "line");
    fs::create_directory(dir_.path() / "line");
    SimProcess sim(dir_.path() / "line");
    ASSERT_TRUE(sim.running());
    TmuxSession pane(Panel(c.environment, c.args), dir_.path());
    if (c.reaches) {
      ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
      pane.SendKey("q");
      ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
      EXPECT_EQ(pane.ExitStatus(), 0);
      EXPECT_EQ(sim.BytesIn().rfind("3F 0D", 0), 0u) << sim.BytesIn();
    } else {
      ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
      EXPECT_EQ(pane.ExitStatus(), 1);
      EXPECT_NE(dir_.Read("stderr.txt").find("no-such-port"), std::string::npos)
          << dir_.Read("stderr.txt");
      EXPECT_EQ(sim.BytesIn(), "");
    }
  }
}

}  // namespace
}  // namespace korvanta::testing
