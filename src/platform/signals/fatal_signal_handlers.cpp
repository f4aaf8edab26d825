#include "platform/signals/fatal_signal_handlers.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/signals/emergency_cleanup.h"

namespace korvanta {
namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                                       SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL,
                                      SIGABRT, SIGSYS, SIGXCPU, SIGXFSZ};

// A signal handler can reach only static data. This record is filled before
// the handlers are installed and only read by them; they touch it with
// write(), tcsetattr(), sigaction() and raise(), all safe inside a handler
// (endwin is not).
struct EmergencyRecord {
  int fd = -1;
  termios saved{};
  char restore[512] = {};
  std::size_t restore_length = 0;
  std::array<struct sigaction, NSIG> previous{};
  std::array<bool, NSIG> installed{};
  bool own_stack = false;
  alignas(16) char stack[64 * 1024] = {};
};
EmergencyRecord g_record;
// The thread whose signal does the work; 0 until a signal comes.
std::atomic<pid_t> g_ending_thread{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

void RestoreAndCleanUp() {
  const EmergencyRecord& r = g_record;
  const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
  pid_t first = 0;
  if (!g_ending_thread.compare_exchange_strong(first, self)) {
    // This thread again: the handler that was there before ours (a
    // sanitizer's report) raised one more signal; the work is done.
    if (first == self) return;
    // Another thread got a signal first and is ending the process.
    for (;;) ::pause();
  }
  std::size_t done = 0;
  while (done < r.restore_length) {
    const ssize_t n = ::write(r.fd, r.restore + done, r.restore_length - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  ::tcsetattr(r.fd, TCSANOW, &r.saved);
  RunEmergencyCleanups();
}

void OnEndingSignal(int signal_number) {
  RestoreAndCleanUp();
  ::_exit(128 + signal_number);
}

void OnCrashSignal(int signal_number) {
  RestoreAndCleanUp();
  struct sigaction next = g_record.previous[static_cast<std::size_t>(signal_number)];
  if (next.sa_handler == SIG_IGN) next.sa_handler = SIG_DFL;  // a crash is never ignored
  ::sigaction(signal_number, &next, nullptr);
  // Blocked until this handler returns; then it ends the process (a fault
  // would also come back as its instruction runs again).
  ::raise(signal_number);
}

void Install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);  // nothing else runs while the terminal is put back
  const auto index = static_cast<std::size_t>(signal_number);
  g_record.installed[index] = ::sigaction(signal_number, &action, &g_record.previous[index]) == 0;
}

}  // namespace

void InstallFatalSignalHandlers(int fd, const termios& saved, const std::string& restore) {
  EmergencyRecord& r = g_record;
  r.fd = fd;
  r.saved = saved;
  r.restore_length = std::min(restore.size(), sizeof r.restore);
  std::memcpy(r.restore, restore.data(), r.restore_length);
  g_ending_thread = 0;
  // A stack of its own for the crash handlers, unless one is there already
  // (a sanitizer sets one up).
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t ours{};
    ours.ss_sp = r.stack;
    ours.ss_size = sizeof r.stack;
    r.own_stack = ::sigaltstack(&ours, nullptr) == 0;
  }
  for (const int s : kEndingSignals) Install(s, OnEndingSignal, 0);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) Install(s, OnEndingSignal, 0);
  for (const int s : kCrashSignals) Install(s, OnCrashSignal, SA_ONSTACK);
}

void RemoveFatalSignalHandlers() {
  EmergencyRecord& r = g_record;
  for (int s = 1; s < NSIG; ++s) {
    const auto index = static_cast<std::size_t>(s);
    if (!r.installed[index]) continue;
    ::sigaction(s, &r.previous[index], nullptr);
    r.installed[index] = false;
  }
  if (r.own_stack) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
    r.own_stack = false;
  }
  r.restore_length = 0;
}

}  // namespace korvanta
