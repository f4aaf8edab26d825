#include "platform/terminal_signals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace korvanta {
namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// A signal handler can reach only static data. This record is filled once,
// before the handlers are installed, and only read by them afterwards; only
// plain write() and tcsetattr() touch it, both safe inside a handler (endwin
// is not).
struct EmergencyRecord {
  int fd = -1;
  termios saved{};
  char restore[512] = {};
  std::size_t restore_length = 0;
  int resize_pipe[2] = {-1, -1};
  struct sigaction previous[4] = {};
  struct sigaction previous_winch = {};
};
EmergencyRecord g_record;  // the one place a handler can look

void OnEndingSignal(int signal_number) {
  const EmergencyRecord& r = g_record;
  std::size_t done = 0;
  while (done < r.restore_length) {
    const ssize_t n = ::write(r.fd, r.restore + done, r.restore_length - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  ::tcsetattr(r.fd, TCSANOW, &r.saved);
  ::_exit(128 + signal_number);
}

void OnResize(int) {
  const int saved_errno = errno;
  const char byte = 'w';
  (void)!::write(g_record.resize_pipe[1], &byte, 1);  // a full pipe already says it
  errno = saved_errno;
}

}  // namespace

TerminalSignals::TerminalSignals(int fd, const termios& saved, const std::string& restore) {
  EmergencyRecord& r = g_record;
  if (::pipe2(r.resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("cannot make the resize pipe: ") + std::strerror(errno));
  }
  r.fd = fd;
  r.saved = saved;
  r.restore_length = std::min(restore.size(), sizeof r.restore);
  std::memcpy(r.restore, restore.data(), r.restore_length);

  struct sigaction ending {};
  ending.sa_handler = OnEndingSignal;
  sigfillset(&ending.sa_mask);  // nothing else runs while the terminal is put back
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &ending, &r.previous[i]);
  }
  struct sigaction winch {};
  winch.sa_handler = OnResize;
  winch.sa_flags = SA_RESTART;
  sigemptyset(&winch.sa_mask);
  ::sigaction(SIGWINCH, &winch, &r.previous_winch);
}

TerminalSignals::~TerminalSignals() {
  EmergencyRecord& r = g_record;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &r.previous[i], nullptr);
  }
  ::sigaction(SIGWINCH, &r.previous_winch, nullptr);
  ::close(r.resize_pipe[0]);
  ::close(r.resize_pipe[1]);
  r.resize_pipe[0] = r.resize_pipe[1] = -1;
  r.restore_length = 0;
}

int TerminalSignals::resize_fd() const { return g_record.resize_pipe[0]; }

bool TerminalSignals::TakeResize() {
  bool any = false;
  char buffer[64];
  while (::read(g_record.resize_pipe[0], buffer, sizeof buffer) > 0) any = true;
  return any;
}

}  // namespace korvanta
