// Every order in which korvanta-mem's import and a panel can meet on the
// settings directory, from a first run with no directory yet: one of them is
// refused, and what was reported written is what the settings file holds.
// A slow import is a real one, stopped by strace at its first fsync (the
// settings file's new copy, written while the import holds the directory)
// and let go on by the test.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../panel/program_pane.h"
#include "companion_run.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

const std::string kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
const std::string kWwvCsv = kHeader + "1,WWV,10.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,,,,,,\r\n";
const std::string kBbcCsv = kHeader + "1,BBC,9.410000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,,,,,,\r\n";
const std::string kWwvRecord = "10,\"WWV\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
const std::string kBbcRecord = "9.41,\"BBC\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
constexpr int kDeadlineMs = 20000;  // the panel's patience (5 s) and a loaded machine's start

// The environment of a user whose data directory is DIR/data/korvanta and
// does not exist yet; no configuration file.
std::string Environment(const std::filesystem::path& dir) {
  return "env HOME=" + ShellQuote(dir.string()) + " XDG_DATA_HOME=" + ShellQuote((dir / "data").string()) +
         " XDG_CONFIG_HOME=" + ShellQuote((dir / "config").string()) + " ";
}

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

// Whether /proc/locks shows `pid` holding an exclusive flock on `path`.
bool HoldsExclusively(pid_t pid, const std::filesystem::path& path) {
  struct stat own {};
  if (::stat(path.c_str(), &own) != 0) return false;
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string id, kind, mode, access, device;
    long holder = 0;
    fields >> id >> kind >> mode >> access >> holder >> device;
    if (kind != "FLOCK" || access != "WRITE" || holder != pid) continue;
    if (device.size() > device.rfind(':') + 1 && std::stoull(device.substr(device.rfind(':') + 1)) == own.st_ino) {
      return true;
    }
  }
  return false;
}

bool StraceWorksHere() {
  return RunInDir("strace -o /dev/null -e trace=fsync true", ".").status == 0;
}

// An import of `csv` stopped at its first fsync, holding the directory.
// strace stops its tracee only at fsync (a seccomp filter), so a stopped
// import that holds the directory and has its new file written is the one
// stopped there, not one passing a trace stop on its way.
class StalledImport {
 public:
  StalledImport(const std::filesystem::path& dir, const std::filesystem::path& settings_dir, const std::string& csv)
      : dir_(dir) {
    // LeakSanitizer cannot run under a tracer; nothing else of the sanitizers changes.
    // The import's own process ID, from the shell it replaces, in import.pid.
    const std::string import = "echo $$ >import.pid && exec " + Program("korvanta-mem", {"import", csv});
    const std::string command =
        "cd " + ShellQuote(dir.string()) + " && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 exec " +
        Environment(dir) + "strace --seccomp-bpf -o stalled.trace -e trace=fsync -e inject=fsync:signal=SIGSTOP:when=1 " +
        "sh -c " + ShellQuote(import) + " >stalled.out 2>stalled.err </dev/null";
    tracer_ = ::fork();
    if (tracer_ == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
      ::_exit(127);
    }
    stopped_ = Eventually(
        [&] {
          if (import_ <= 0) {
            std::ifstream pid(dir / "import.pid");
            pid >> import_;
          }
          const char state = import_ > 0 ? ProcessState(import_) : '?';
          return (state == 't' || state == 'T') && std::filesystem::exists(settings_dir / "KORVAHST.DAT.tmp");
        },
        kDeadlineMs);
  }
  ~StalledImport() {
    if (tracer_ > 0 && !ended_) {
      // A test that failed on the way: end both, whatever state they are in.
      ::kill(tracer_, SIGKILL);
      if (import_ > 0) ::kill(import_, SIGKILL);
      ::waitpid(tracer_, nullptr, 0);
    }
  }
  StalledImport(const StalledImport&) = delete;
  StalledImport& operator=(const StalledImport&) = delete;

  bool stopped() const { return stopped_; }
  // What the test saw, for a failure's message.
  std::string Seen(const std::filesystem::path& settings_dir) const {
    return "import " + std::to_string(import_) + " state " + std::string(1, import_ > 0 ? ProcessState(import_) : '?') +
           (std::filesystem::exists(settings_dir / "KORVAHST.DAT.tmp") ? ", new file written" : ", no new file") +
           ", stderr: " + Slurp(dir_ / "stalled.err") +
           ", trace: " + Slurp(dir_ / "stalled.trace");
  }
  pid_t pid() const { return import_; }
  void Resume() const {
    if (import_ > 0) ::kill(import_, SIGCONT);
  }
  // The import's exit status (strace's is its tracee's).
  int End() {
    int status = 0;
    ::waitpid(tracer_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return Slurp(dir_ / "stalled.out"); }

 private:
  std::filesystem::path dir_;
  pid_t tracer_ = -1;
  pid_t import_ = -1;
  bool stopped_ = false;
  bool ended_ = false;
};

enum class Step {
  kImport,                 // WWV, to its end: written
  kImportBbcRefusedPanel,  // BBC, refused: a panel holds the directory
  kImportBbcRefusedImport, // BBC, refused: the stalled import holds it
  kImportBbc,              // BBC, to its end: written
  kStallImport,            // WWV, stopped while it holds the directory
  kResumeImport,           // the stalled import goes on: written
  kStartPanel,             // a panel, running
  kStartPanelWaiting,      // a panel, waiting for the stalled import (told on its terminal)
  kPanelRuns,              // the waiting panel runs, after the import's end
  kPanelRefused,           // the waiting panel gives up, reading nothing
  kQuit,                   // Q on the panel: saved
};

struct Order {
  const char* name;
  std::vector<Step> steps;
  std::string memories;  // the records after VFO A and B at the end
};

class Meeting {
 public:
  Meeting() : settings_(dir_.path() / "data" / "korvanta") {
    dir_.Write("wwv.csv", kWwvCsv);
    dir_.Write("bbc.csv", kBbcCsv);
  }

  void Run(Step step) {
    switch (step) {
      case Step::kImport:
      case Step::kImportBbc: {
        const Finished done = Import(step == Step::kImport ? "wwv.csv" : "bbc.csv");
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_NE(done.out.find("1 memories written to " + settings_.string() + "/KORVAHST.DAT"),
                  std::string::npos)
            << done.out;
        break;
      }
      case Step::kImportBbcRefusedPanel: {
        const Finished refused = Import("bbc.csv");
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "korvanta-mem: " + settings_.string() + " is in use by korvanta-e2e (process " +
                                   std::to_string(pane_->PanePid()) +
                                   "): quit the panel with Q first; nothing was changed\n");
        break;
      }
      case Step::kImportBbcRefusedImport: {
        const Finished refused = Import("bbc.csv");
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "korvanta-mem: " + settings_.string() + " is in use by korvanta-mem (process " +
                                   std::to_string(stalled_->pid()) +
                                   "), another import: try again when it has ended; nothing was changed\n");
        break;
      }
      case Step::kStallImport:
        stalled_ = std::make_unique<StalledImport>(dir_.path(), settings_, "wwv.csv");
        ASSERT_TRUE(stalled_->stopped()) << "the import did not stop at its write: " << stalled_->Seen(settings_);
        ASSERT_TRUE(Eventually([&] { return HoldsExclusively(stalled_->pid(), settings_); }, kDeadlineMs))
            << "the stopped import does not hold " << settings_;
        break;
      case Step::kResumeImport:
        stalled_->Resume();
        EXPECT_EQ(stalled_->End(), 0);
        EXPECT_NE(stalled_->Out().find("1 memories written to "), std::string::npos) << stalled_->Out();
        break;
      case Step::kStartPanel: {
        StartPanel();
        ASSERT_TRUE(pane_->WaitForRow(2, kTitleWithReceiver, kDeadlineMs)) << Dump(*pane_);
        // Held from the start, before any save: the data directory is made.
        struct stat made {};
        ASSERT_EQ(::stat(settings_.c_str(), &made), 0);
        EXPECT_EQ(made.st_mode & 0777, 0700u);
        break;
      }
      case Step::kStartPanelWaiting:
        StartPanel();
        ASSERT_TRUE(pane_->WaitForText("korvanta: " + settings_.string() + " is being written by korvanta-mem (process " +
                                           std::to_string(stalled_->pid()) + "): waiting up to 5 s for it to end",
                                       kDeadlineMs))
            << Dump(*pane_);
        break;
      case Step::kPanelRuns:
        ASSERT_TRUE(pane_->WaitForRow(2, kTitleWithReceiver, kDeadlineMs)) << Dump(*pane_);
        break;
      case Step::kPanelRefused:
        ASSERT_TRUE(pane_->WaitForExit(kDeadlineMs)) << Dump(*pane_);
        EXPECT_EQ(pane_->ExitStatus(), 1);
        EXPECT_TRUE(pane_->WaitForText("korvanta: " + settings_.string() + " is still in use by korvanta-mem (process " +
                                       std::to_string(stalled_->pid()) + ") after 5 s: the panel did not start"))
            << Dump(*pane_);
        break;
      case Step::kQuit:
        pane_->SendKey("q");
        ASSERT_TRUE(pane_->WaitForExit(kDeadlineMs)) << Dump(*pane_);
        EXPECT_EQ(pane_->ExitStatus(), 0);
        break;
    }
  }

  std::string SettingsFile() const {
    std::ifstream in(settings_ / "KORVAHST.DAT", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  Finished Import(const std::string& csv) {
    return RunInDir(Environment(dir_.path()) + Program("korvanta-mem", {"import", csv}), dir_.path());
  }
  void StartPanel() {
    if (!sim_) sim_ = std::make_unique<SimProcess>(dir_.path());
    // Standard error on the pane, where the operator would read it.
    pane_ = std::make_unique<TmuxSession>("exec " + Environment(dir_.path()) + Program("korvanta-e2e", {}),
                                          dir_.path(), 160, 25);
  }

  TempDir dir_;
  std::filesystem::path settings_;
  std::unique_ptr<SimProcess> sim_;
  std::unique_ptr<TmuxSession> pane_;
  std::unique_ptr<StalledImport> stalled_;
};

TEST(ImportAndPanel, EveryOrderEndsWithOneRefusedAndNothingLost) {
  if (!StraceWorksHere()) GTEST_SKIP() << "strace cannot trace here (it is in the package strace)";
  const Order orders[] = {
      {"first run: an import, then a panel and Q", {Step::kImport, Step::kStartPanel, Step::kQuit}, kWwvRecord},
      {"first run: a panel, an import refused, Q, the import again",
       {Step::kStartPanel, Step::kImportBbcRefusedPanel, Step::kQuit, Step::kImportBbc},
       kBbcRecord},
      {"a panel started during a slow import waits for it",
       {Step::kStallImport, Step::kStartPanelWaiting, Step::kResumeImport, Step::kPanelRuns, Step::kQuit},
       kWwvRecord},
      {"a panel started during an import that does not end gives up",
       {Step::kStallImport, Step::kStartPanelWaiting, Step::kPanelRefused, Step::kResumeImport},
       kWwvRecord},
      {"two imports: the second refused, then done after the first",
       {Step::kStallImport, Step::kImportBbcRefusedImport, Step::kResumeImport, Step::kImportBbc},
       kBbcRecord},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    Meeting meeting;
    for (const Step step : order.steps) {
      meeting.Run(step);
      if (::testing::Test::HasFatalFailure()) break;
    }
    EXPECT_EQ(meeting.SettingsFile(), kDefaultSettings + order.memories);
  }
}

// A link standing at the data directory's name is not made into a folder,
// and the panel starts as before, held through the link; the save refuses it
// and says so, as it always has.
TEST(ImportAndPanel, ALinkAtTheDataDirectorysNameStillHoldsAndStarts) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "data");
  std::filesystem::create_directories(dir.path() / "elsewhere");
  std::filesystem::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "data" / "korvanta");
  dir.Write("wwv.csv", kWwvCsv);
  SimProcess sim(dir.path());
  ASSERT_TRUE(sim.running());
  TmuxSession pane("exec " + Environment(dir.path()) + Program("korvanta-e2e", {}), dir.path(), 160, 25);
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kDeadlineMs)) << Dump(pane);
  const Finished refused =
      RunInDir(Environment(dir.path()) + Program("korvanta-mem", {"import", "wwv.csv"}), dir.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("is in use by korvanta-e2e (process " + std::to_string(pane.PanePid()) + ")"),
            std::string::npos)
      << refused.err;
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForText(" Settings not saved: directory is a link (error 75). Q tries again.")) << Dump(pane);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere" / "KORVAHST.DAT"));
}

}  // namespace
}  // namespace korvanta::testing
