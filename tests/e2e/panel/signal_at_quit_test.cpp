// A signal that comes while Q saves the settings and hands the line back:
// the panel still ends by the signal's status, and no lock file of its line
// is left behind, whatever the moment. The moments are pinned with strace,
// which raises the signal as the panel enters one of the system calls of
// the quit: the new settings file made durable, put in place, the directory
// made durable, and the wait for the line's last byte to leave.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "program_pane.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

struct Moment {
  const char* what;
  const char* call;  // strace's when=: the nth call of that name in the run
};

const Moment kMoments[] = {
    {"the new settings file flushed to the disk", "fsync:when=1"},
    {"the backup put in place", "rename:when=1"},
    {"the renames flushed to the disk", "fsync:when=2"},
    {"the line's last byte leaving", "clock_nanosleep:when=1"},
};

struct SignalCase {
  const char* name;
  int number;
};

class SignalAtQuit : public ProgramPane, public ::testing::WithParamInterface<SignalCase> {
 protected:
  void SetUp() override {
    ProgramPane::SetUp();
    ASSERT_EQ(std::system("command -v strace >/dev/null 2>&1"), 0) << "strace is not installed (Debian package strace)";
    if (std::system("strace -o /dev/null true 2>/dev/null") != 0) GTEST_SKIP() << "strace may not trace here";
  }
};

TEST_P(SignalAtQuit, LeavesNoLockFileAtAnyMoment) {
  const SignalCase signal = GetParam();
  for (const Moment& moment : kMoments) {
    SCOPED_TRACE(moment.what);
    fs::remove_all(dir_.path() / "korvanta-locks");
    fs::create_directory(dir_.path() / "korvanta-locks");
    SimProcess sim(dir_.path());
    const std::string call(moment.call);
    TmuxSession pane("strace -o /dev/null -e trace=" + call.substr(0, call.find(':')) + " -e inject=" + call +
                         ":signal=" + signal.name + " " +
                         ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e") +
                         " -d . 2>stderr.txt; echo \"[ended $?]\"; sleep 30",
                     dir_.path());
    ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
    ASSERT_FALSE(fs::is_empty(dir_.path() / "korvanta-locks"));
    pane.SendKey("q");
    ASSERT_TRUE(pane.WaitForText("[ended " + std::to_string(128 + signal.number) + "]", kStartMs)) << Dump(pane);
    for (const auto& left : fs::directory_iterator(dir_.path() / "korvanta-locks")) {
      ADD_FAILURE() << "left behind: " << left.path().filename().string();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, SignalAtQuit,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGHUP", SIGHUP},
                                           SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGQUIT", SIGQUIT}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace korvanta::testing
