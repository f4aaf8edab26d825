// The real panel owns its serial line and lets it go: a receiver that hangs
// up leaves the panel holding nothing of the old line (descriptor, lock file)
// until Enter reconnects, and a second panel on a line in use is refused with
// one line that names the first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim_process.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 20000;
const char* const kTitleWithReceiver = " Ten-Tec RX-320 PC Radio (ROM 1.06)";
// The test build keeps its lock files in the working directory's
// "korvanta-locks", so no test meets another's, or an old run's.
const char* const kLockDirectory = "korvanta-locks";

// The pseudo-terminals `pid` holds open, other than its own terminal.
std::vector<std::string> SerialLinesOf(int pid) {
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  const std::string terminal = fs::read_symlink(fds / "0", ec).string();
  std::vector<std::string> lines;
  for (const auto& entry : fs::directory_iterator(fds, ec)) {
    const std::string target = fs::read_symlink(entry.path(), ec).string();
    if (!ec && target.rfind("/dev/pts/", 0) == 0 && target != terminal) lines.push_back(target);
  }
  return lines;
}

// The /dev/pts paths the simulator has made, in order.
std::vector<std::string> LinesMade(const SimProcess& sim) {
  std::vector<std::string> lines;
  for (const std::string& row : sim.LogLines()) {
    const auto at = row.find(" event line ");
    if (at != std::string::npos) lines.push_back(row.substr(at + 12));
  }
  return lines;
}

// Where the panel's lock for a pty goes in `dir`.
fs::path LockFileFor(const fs::path& dir, const std::string& pts) {
  return dir / kLockDirectory / ("LCK..pts_" + pts.substr(std::string("/dev/pts/").size()));
}

std::string Text(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The query, answered, and the full resend that only a known receiver gets.
const std::string kQueryThenResend = "3F 0D 57 21 0D 0D 4D 30 0D 0D";

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string TenColumns(int pid) {
  std::string text = std::to_string(pid);
  return std::string(10 - text.size(), ' ') + text + "\n";
}

class LineOwnership : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir.path() / kLockDirectory);
    dir.Write("KORVAHST.DAT",
              "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
              "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
  }
  std::string Panel(const std::string& errors, const std::string& options = "") const {
    return "exec " + ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e") + options + " 2>" + errors;
  }
  // Q, then the end with status 0.
  static void Quit(TmuxSession& pane) {
    pane.SendKey("q");
    ASSERT_TRUE(pane.WaitForExit(10000));
    EXPECT_EQ(pane.ExitStatus(), 0);
  }
  bool WaitForTitle(const TmuxSession& pane, int within_ms = kStartMs) const {
    return pane.WaitFor([](const auto& rows) { return rows[1].rfind(kTitleWithReceiver, 0) == 0; },
                        within_ms);
  }
  TempDir dir;
};

TEST_F(LineOwnership, AHangUpLetsTheLineGoAtOnceAndEnterReconnects) {
  SimProcess sim(dir.path(), {"--return-after", "2"});
  TmuxSession pane(Panel("stderr.txt"), dir.path());
  ASSERT_TRUE(WaitForTitle(pane)) << pane.Row(2) << pane.Row(7) << dir.Read("stderr.txt");
  const int panel = pane.PanePid();
  const std::string first = LinesMade(sim).at(0);
  EXPECT_EQ(SerialLinesOf(panel), std::vector<std::string>{first});
  {
    EXPECT_EQ(Text(LockFileFor(dir.path(), first)), TenColumns(panel));
  }

  sim.Signal(SIGUSR1);
  // Noticed by the signal-strength poll: no key is needed to let go.
  EXPECT_TRUE(pane.WaitFor([&](const auto&) { return SerialLinesOf(panel).empty(); }, 10000))
      << SerialLinesOf(panel).size();
  // The lock files go right after the descriptor (never before it).
  EXPECT_TRUE(pane.WaitFor([&](const auto&) { return !fs::exists(LockFileFor(dir.path(), first)); }, 2000));

  ASSERT_TRUE(pane.WaitFor([&](const auto&) { return LinesMade(sim).size() == 2; }, 10000));
  // Without --watch-receiver the path coming back changes nothing until a
  // key, and row 5 holds no line of its own.
  EXPECT_FALSE(WaitForTitle(pane, 2500)) << pane.Row(2);
  EXPECT_EQ(pane.Row(5).find_first_not_of(' '), std::string::npos) << pane.Row(5);
  pane.SendKey("Enter");  // unassigned: identifies again, reopening the path
  ASSERT_TRUE(WaitForTitle(pane));
  EXPECT_EQ(SerialLinesOf(panel), std::vector<std::string>{LinesMade(sim).at(1)});
  ASSERT_NO_FATAL_FAILURE(Quit(pane));
  EXPECT_EQ(dir.Read("stderr.txt"), "");
}

TEST_F(LineOwnership, ASecondPanelOnTheLineIsRefusedAndRunsOnceTheFirstHasQuit) {
  SimProcess sim(dir.path());
  TmuxSession first(Panel("first.txt"), dir.path());
  ASSERT_TRUE(WaitForTitle(first)) << first.Row(2) << first.Row(7) << dir.Read("first.txt");
  const int holder = first.PanePid();
  {
    TmuxSession second(Panel("second.txt"), dir.path());
    ASSERT_TRUE(second.WaitForExit(kStartMs));
    EXPECT_EQ(second.ExitStatus(), 1);
  }
  const std::string error = dir.Read("second.txt");
  EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  // Known by its lock file.
  const std::string in_use = "korvanta-serial is in use by process " + std::to_string(holder) + "\n";
  EXPECT_NE(error.find("error 68"), std::string::npos) << error;
  EXPECT_EQ(error.substr(error.size() - std::min(error.size(), in_use.size())), in_use) << error;
  EXPECT_FALSE(first.Dead());

  first.SendKey("q");
  ASSERT_TRUE(first.WaitForExit(10000));
  // Handed back whole: the next run, also an ordinary user's, gets the line.
  // (Its title may show ROM 0: the answer to the first panel's last poll can
  // still wait on the line and lead the identification.)
  TmuxSession third(Panel("third.txt"), dir.path());
  EXPECT_TRUE(third.WaitFor([&](const auto&) { return Count(sim.BytesIn(), kQueryThenResend) == 2; },
                            kStartMs))
      << dir.Read("third.txt") << sim.BytesIn();
  ASSERT_NO_FATAL_FAILURE(Quit(third));
}

// An adapter unplugged and plugged back in: its device path goes and comes
// back (the simulator removes its link while hung up and makes it anew). The
// panel, given --watch-receiver, says plainly that it has no receiver, looks
// for the path once a second, and reopens and identifies by itself.
TEST_F(LineOwnership, AReplugIsFoundWithoutAKey) {
  SimProcess sim(dir.path(), {"--return-after", "2"});
  TmuxSession pane(Panel("stderr.txt", " --watch-receiver"), dir.path());
  ASSERT_TRUE(WaitForTitle(pane)) << pane.Row(2) << pane.Row(7) << dir.Read("stderr.txt");
  const std::string no_receiver = std::string(45, ' ') + "No receiver - press Enter to retry";
  EXPECT_EQ(pane.Row(5).find("No receiver"), std::string::npos);

  sim.Signal(SIGUSR1);
  auto trimmed = [](std::string row) { return row.erase(row.find_last_not_of(' ') + 1); };
  ASSERT_TRUE(pane.WaitFor([&](const auto& rows) { return trimmed(rows[4]) == no_receiver; }, 10000))
      << pane.Row(5);
  EXPECT_EQ(trimmed(pane.Row(2)), " Ten-Tec RX-320 PC Radio (ROM 0)");
  ASSERT_TRUE(pane.WaitFor([&](const auto&) { return LinesMade(sim).size() == 2; }, 10000));
  // No key: the panel finds the new line within about a second.
  ASSERT_TRUE(WaitForTitle(pane)) << pane.Row(2) << pane.Row(5) << pane.Row(7);
  EXPECT_EQ(Count(sim.BytesIn(), kQueryThenResend), 2) << sim.BytesIn();
  EXPECT_TRUE(pane.WaitFor([](const auto& rows) { return rows[4].find("No receiver") == std::string::npos; },
                           5000));
  ASSERT_NO_FATAL_FAILURE(Quit(pane));
  EXPECT_EQ(dir.Read("stderr.txt"), "");
}

// However short the gap: a re-plug quicker than the once-a-second look
// leaves the path there as a new entry (the simulator makes its link anew,
// as udev makes the device node and its by-id link), never seen missing.
TEST_F(LineOwnership, AReplugIsFoundWithoutAKeyWhateverTheGap) {
  for (const char* gap : {"0.05", "0.5", "2"}) {
    SCOPED_TRACE(std::string("back after ") + gap + " s");
    SimProcess sim(dir.path(), {"--return-after", gap});
    TmuxSession pane(Panel("stderr.txt", " --watch-receiver"), dir.path());
    ASSERT_TRUE(WaitForTitle(pane)) << pane.Row(2) << pane.Row(7) << dir.Read("stderr.txt");
    sim.Signal(SIGUSR1);
    ASSERT_TRUE(pane.WaitFor([&](const auto&) { return LinesMade(sim).size() == 2; }, 10000));
    // No key: the panel finds the new line by itself and identifies on it.
    ASSERT_TRUE(pane.WaitFor([&](const auto&) { return Count(sim.BytesIn(), kQueryThenResend) == 2; }, 10000))
        << pane.Row(2) << pane.Row(5) << pane.Row(7) << sim.BytesIn();
    ASSERT_TRUE(WaitForTitle(pane)) << pane.Row(2) << pane.Row(5) << pane.Row(7);
    EXPECT_EQ(SerialLinesOf(pane.PanePid()), std::vector<std::string>{LinesMade(sim).at(1)});
    ASSERT_NO_FATAL_FAILURE(Quit(pane));
    EXPECT_EQ(dir.Read("stderr.txt"), "");
  }
}

// Scripts, Restart= units and wrapper loops start the panel again at once:
// the tail of the last run's answers is still on its way when the next run
// opens the line, and must never be taken for the receiver's id.
TEST_F(LineOwnership, APanelStartedRightAfterAnothersQuitIdentifiesTheReceiverTenTimesInARow) {
  SimProcess sim(dir.path());
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE(run);
    TmuxSession pane(Panel("stderr.txt"), dir.path());
    ASSERT_TRUE(WaitForTitle(pane)) << pane.Row(2) << pane.Row(7) << dir.Read("stderr.txt");
    // Quit while it polls: a query answered, or still being answered.
    const std::string before = sim.BytesIn();
    ASSERT_TRUE(pane.WaitFor([&](const auto&) { return Count(sim.BytesIn(), "58 0D 0D") >= Count(before, "58 0D 0D") + 2; },
                             10000));
    ASSERT_NO_FATAL_FAILURE(Quit(pane));
  }
  EXPECT_EQ(dir.Read("stderr.txt"), "");
}

// A lock that another serial program wrote under the name the operator gave
// (minicom -D korvanta-serial writes LCK..korvanta-serial, the link itself,
// not the pty it leads to), and something at that name that is no lock.
TEST_F(LineOwnership, ALockOrAFifoAtTheNameAsGivenRefusesThePanelAtOnce) {
  SimProcess sim(dir.path());
  const fs::path as_given = dir.path() / kLockDirectory / "LCK..korvanta-serial";
  struct Case {
    const char* name;
    bool fifo;
    std::string line;
  };
  const Case cases[] = {
      {"a minicom-style lock", false,
       "korvanta-serial is in use by process " + std::to_string(getpid())},
      {"a FIFO", true,
       "korvanta-locks/LCK..korvanta-serial is a FIFO, not a lock file: remove it to use korvanta-serial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // minicom given the same name holds the line open as well as the lock;
    // a holder of that name on another device (another user's link of the
    // same last part) would not keep the panel out.
    int on_the_line = -1;
    if (c.fifo) {
      dir.MakeFifo(std::string(kLockDirectory) + "/LCK..korvanta-serial");
    } else {
      std::ofstream(as_given) << TenColumns(getpid());
      on_the_line = ::open((dir.path() / "korvanta-serial").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      ASSERT_GE(on_the_line, 0);
    }
    {
      TmuxSession panel(Panel("refused.txt"), dir.path());
      ASSERT_TRUE(panel.WaitForExit(kStartMs)) << panel.Row(2);
      EXPECT_EQ(panel.ExitStatus(), 1);
    }
    const std::string error = dir.Read("refused.txt");
    EXPECT_NE(error.find("error 68"), std::string::npos) << error;
    EXPECT_EQ(error.substr(error.size() - std::min(error.size(), c.line.size() + 1)), c.line + "\n") << error;
    // The line was never opened, and the lock directory holds only what was planted.
    EXPECT_EQ(sim.BytesIn(), "");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path() / kLockDirectory)) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"LCK..korvanta-serial"});
    fs::remove(as_given);
    if (on_the_line >= 0) ::close(on_the_line);
  }
}

}  // namespace
}  // namespace korvanta::testing
