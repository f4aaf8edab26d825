// The emergency path on a real pseudo-terminal: a child process sets the
// terminal raw under TerminalSignals, then a signal ends it. Afterwards the
// terminal must be back in its saved (cooked) settings, the restore bytes
// written, the emergency cleanups run, and the process ended as it should.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/signals/emergency_cleanup.h"
#include "platform/terminal/terminal_signals.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

const std::string kRestore = "\x1b[?1049l\x1b[?25h";  // leave the alternate screen, show the cursor
constexpr int kPreviousHandlerStatus = 77;

enum class How { kRaise, kAbort, kStackOverflow };

struct Case {
  const char* name;
  int signal_number;
  How how;
  bool previous_handler;  // a handler was there before (as a sanitizer's is)
  int exit_status;        // -1: ended by the signal itself
};

// Ends the process with a status of its own, which tells the parent that the signal was passed on
// to the handler installed before TerminalSignals.
void PreviousHandler(int) { ::_exit(kPreviousHandlerStatus); }

// Uses up the stack a page or more per call, so 8 MiB last about 2000 calls. The volatile frame
// and the addition after the call keep the recursion from being turned into a loop. Once the stack
// is gone, a handler can run only on an alternate one.
int Deeper(volatile const int* stop, int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (*stop != 0) return frame[0];
  return Deeper(stop, depth + 1) + frame[0];
}

// Runs while a signal is being handled, so it keeps to unlink, which is async-signal-safe, and to
// a path prepared beforehand.
void RemoveMarker(void* path) { ::unlink(static_cast<const char*>(path)); }

// Runs in the forked process and must not return, or the child would carry on with the parent's
// tests. The order matters: the earlier handler is in place before TerminalSignals is built, and
// the cooked settings are read before the terminal goes raw.
[[noreturn]] void Child(int slave, const Case& c, char* marker) {
  // Several of these signals dump core by default; a limit of zero keeps the tests from leaving
  // core files behind.
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  struct sigaction before {};
  before.sa_handler = c.previous_handler ? PreviousHandler : SIG_DFL;
  sigemptyset(&before.sa_mask);
  ::sigaction(c.signal_number, &before, nullptr);

  termios cooked{};
  ::tcgetattr(slave, &cooked);
  RegisterEmergencyCleanup(RemoveMarker, marker);
  TerminalSignals signals(slave, cooked, kRestore);
  termios raw = cooked;
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  // Stays 0; being volatile, it has to be read at every level, so the compiler cannot conclude
  // that the recursion has no end.
  static volatile int stop = 0;
  switch (c.how) {
    case How::kRaise: ::raise(c.signal_number); break;
    case How::kAbort: std::abort();
    case How::kStackOverflow: Deeper(&stop, 0); break;
  }
  ::_exit(99);  // the signal did not end the process
}

// One case: a child on a fresh pty ended by the case's signal.
void RunCase(const Case& c) {
  testing::TempDir dir;
  dir.Write("lock", "");
  // The child gets a copy of this string with the rest of the memory at fork, so the pointer
  // handed to Child stays valid there.
  std::string marker = (dir.path() / "lock").string();
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) Child(slave, c, marker.data());

  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  if (c.exit_status >= 0) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exit_status) << std::hex << status;
  } else {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << std::hex << status;
  }
  // The parent's own slave descriptor keeps the terminal alive after the child has gone. The child
  // had cleared ICANON and ECHO with cfmakeraw, so finding both set shows that the settings were
  // put back.
  termios after{};
  ASSERT_EQ(::tcgetattr(slave, &after), 0);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  char shown[256];
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  // The master no longer blocks, so if no restore bytes came, read fails and the comparison sees
  // an empty string instead of hanging. Comparing the whole text also catches bytes written twice.
  const ssize_t got = ::read(master, shown, sizeof shown);
  EXPECT_EQ(std::string(shown, got > 0 ? static_cast<std::size_t>(got) : 0), kRestore);
  EXPECT_FALSE(dir.Exists("lock")) << "the emergency cleanup did not run";
  ::close(master);
  ::close(slave);
}

TEST(TerminalSignals, EverySignalThatEndsTheProgramRestoresTheTerminalFirst) {
  // Signals that ask for an end give an exit status of 128 plus their number, as a shell reports
  // it: SIGTERM is 15, hence 143. Faults and abort() must still end the process by the signal
  // itself, unless an earlier handler takes over and exits with 77.
  const std::vector<Case> cases = {
      {"SIGTERM", SIGTERM, How::kRaise, false, 128 + SIGTERM},
      {"SIGUSR1", SIGUSR1, How::kRaise, false, 128 + SIGUSR1},
      {"SIGUSR2", SIGUSR2, How::kRaise, false, 128 + SIGUSR2},
      {"SIGALRM", SIGALRM, How::kRaise, false, 128 + SIGALRM},
      {"SIGRTMIN+1", SIGRTMIN + 1, How::kRaise, false, 128 + SIGRTMIN + 1},
      {"SIGSEGV", SIGSEGV, How::kRaise, false, -1},
      {"SIGBUS", SIGBUS, How::kRaise, false, -1},
      {"SIGFPE", SIGFPE, How::kRaise, false, -1},
      {"SIGILL", SIGILL, How::kRaise, false, -1},
      {"abort()", SIGABRT, How::kAbort, false, -1},
      {"stack overflow", SIGSEGV, How::kStackOverflow, false, -1},
      {"SIGSEGV after a handler of its own", SIGSEGV, How::kRaise, true, kPreviousHandlerStatus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunCase(c);
  }
}

TEST(EmergencyCleanup, AFixedTableRunInTheOrderRegistered) {
  std::string calls;
  struct Entry {
    std::string* calls;
    char name;
  };
  std::vector<Entry> entries;
  // One entry more than the table holds. All are added before an address is taken, since a growing
  // vector moves its elements.
  for (std::size_t i = 0; i <= kMaxEmergencyCleanups; ++i) {
    entries.push_back({&calls, static_cast<char>('a' + i)});
  }
  const EmergencyCleanup note = [](void* e) {
    auto* entry = static_cast<Entry*>(e);
    *entry->calls += entry->name;
  };
  for (std::size_t i = 0; i < kMaxEmergencyCleanups; ++i) {
    EXPECT_TRUE(RegisterEmergencyCleanup(note, &entries[i]));
  }
  EXPECT_FALSE(RegisterEmergencyCleanup(note, &entries.back())) << "the table is full";
  EXPECT_FALSE(RegisterEmergencyCleanup(nullptr, nullptr));
  // The function is the same for every entry, so the argument has to tell them apart: only 'b'
  // goes, and the others keep their order.
  UnregisterEmergencyCleanup(note, &entries[1]);
  UnregisterEmergencyCleanup(note, &entries.back());  // never registered: nothing
  RunEmergencyCleanups();
  EXPECT_EQ(calls, "acdefgh");
  // The table outlives this test, and its entries point at locals here, so all of them are taken
  // out. Removing 'b' a second time does no harm.
  for (Entry& entry : entries) UnregisterEmergencyCleanup(note, &entry);
  calls.clear();
  RunEmergencyCleanups();
  EXPECT_EQ(calls, "");
}

}  // namespace
}  // namespace korvanta
