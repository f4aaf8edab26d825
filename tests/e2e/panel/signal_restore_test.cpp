// Signals that end the panel while a prompt has the terminal raw: afterwards
// the terminal is cooked with echo again, off the panel's screen, cursor
// shown, and the serial line's lock file is gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "panel_terminal_fixture.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

struct SignalCase {
  const char* name;
  int signal_number;
};

class SignalDuringAPrompt : public PanelTerminal,
                            public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalDuringAPrompt, LeavesTheTerminalCookedWithEcho) {
  const SignalCase c = GetParam();
  // No core file from the crash signals: the pane inherits this limit.
  const rlimit no_core{0, 0};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
  // The test build's lock directory, in the test's own directory.
  fs::create_directory(dir_.path() / "korvanta-locks");
  // Once the panel is gone the shell reads the terminal's settings, then
  // waits for Enter: its own end would hang the terminal up, and output that
  // tmux has not read yet might be lost.
  // Under AddressSanitizer a SIGSEGV would end through its report (and the
  // status its options give); here the signal's own end is wanted.
  auto pane = Start("tmux-256color", 80, 25, true,
                    "; s=$?; stty -a > stty.txt; echo \"[ended $s]\"; read reply; exit $s",
                    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0");
  WaitForPanel(*pane);
  pane->SendKey("f");  // the frequency prompt: cursor shown, line editor raw
  ASSERT_TRUE(pane->WaitForRow(7, " Enter Frequency in MHz ? ")) << Dump(*pane);
  ASSERT_TRUE(pane->WaitFor([&](const auto&) { return pane->CursorState().shown; })) << Dump(*pane);
  // The lock file the panel holds for its line, when the system's lock
  // directory can be written at all.
  const std::string pts = fs::read_symlink(dir_.path() / "korvanta-serial").string();
  const fs::path lock =
      dir_.path() / "korvanta-locks" / ("LCK..pts_" + pts.substr(std::string("/dev/pts/").size()));
  ASSERT_TRUE(fs::exists(lock)) << lock;
  ASSERT_EQ(::kill(pane->PanePid(), c.signal_number), 0);
  // The handler's status, or the shell's for a process a signal ended.
  const std::string ended = "[ended " + std::to_string(128 + c.signal_number) + "]";
  ASSERT_TRUE(pane->WaitForText(ended, kMessageMs)) << Dump(*pane);
  const std::string settings = dir_.Read("stty.txt");
  EXPECT_TRUE(std::regex_search(settings, std::regex("(^|\\s)icanon(\\s|$)"))) << settings;
  EXPECT_TRUE(std::regex_search(settings, std::regex("(^|\\s)echo(\\s|$)"))) << settings;
  EXPECT_EQ(pane->Row(3), Blanks(80)) << Dump(*pane);  // off the panel's screen
  EXPECT_TRUE(pane->CursorState().shown);
  EXPECT_FALSE(fs::exists(lock)) << lock << " was left behind";
  pane->SendKey("Enter");
  ASSERT_TRUE(pane->WaitForExit(kMessageMs)) << Dump(*pane);
  EXPECT_EQ(pane->ExitStatus(), 128 + c.signal_number);
}

INSTANTIATE_TEST_SUITE_P(EndingAndCrashSignals, SignalDuringAPrompt,
                         ::testing::Values(SignalCase{"SIGUSR1", SIGUSR1}, SignalCase{"SIGUSR2", SIGUSR2},
                                           SignalCase{"SIGALRM", SIGALRM}, SignalCase{"SIGABRT", SIGABRT},
                                           SignalCase{"SIGSEGV", SIGSEGV}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace korvanta::testing
