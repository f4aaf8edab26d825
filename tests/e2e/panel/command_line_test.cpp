// The real program's command line: what ends before the port is opened, and
// which port a run reaches (--port, then KORVANTA_PORT), with the line traced.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "open_watch.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 20000;
const char* const kDefaultSettings =
    "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
const std::string kTitleWithReceiver = " Ten-Tec RX-320 PC Radio (ROM 1.06)";

std::string Dump(const TmuxSession& pane) {
  std::string text;
  for (const auto& line : pane.Capture()) text += "|" + line + "|\n";
  return text;
}

// Polls `done` until it holds or `timeout_ms` has passed.
bool Eventually(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    TmuxSession::Sleep(20);
  }
  return true;
}

// The real program in a pane of `dir`, with standard error to stderr.txt.
std::string Panel(const std::string& environment, const std::string& args) {
  return environment + " exec " + ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e") +
         " " + args + " 2>stderr.txt";
}

// The same, for a program that prints and ends at once: the pane's shell
// then waits for Enter, since the terminal's hang-up when the shell ends
// could drop output that tmux has not read yet.
std::string PanelThenWait(const std::string& environment, const std::string& args) {
  return environment + " " + ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e") + " " +
         args + " 2>stderr.txt; s=$?; echo \"[ended $s]\"; read reply; exit $s";
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("KORVAHST.DAT", kDefaultSettings); }
  TempDir dir_;
};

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

TEST_F(CommandLine, TraceHoldsEveryByteBothWays) {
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
