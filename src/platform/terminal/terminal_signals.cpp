/*
 * Turns window resizes into bytes on a pipe that a poll loop can wait on, and installs the
 * fatal-signal handlers for the same span of time. The pipe and the previous SIGWINCH action are
 * static, so only one TerminalSignals may live at a time: a second would overwrite the first one's
 * descriptors. The constructor makes the pipe before any handler goes in, so a failure there
 * leaves the signals untouched.
 */
#include "platform/terminal/terminal_signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "platform/signals/fatal_signal_handlers.h"

namespace korvanta {
namespace {

// The resize pipe: written by the SIGWINCH handler, which can reach only
// static data.
struct ResizeRecord {
  int pipe[2] = {-1, -1};
  struct sigaction previous = {};
};
ResizeRecord g_resize;

void OnResize(int) {
  // The handler may interrupt code between a failed call and its look at errno.
  const int saved_errno = errno;
  const char byte = 'w';
  (void)!::write(g_resize.pipe[1], &byte, 1);  // a full pipe already says it
  errno = saved_errno;
}

}  // namespace

TerminalSignals::TerminalSignals(int fd, const termios& saved, const std::string& restore) {
  if (::pipe2(g_resize.pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("cannot make the resize pipe: ") + std::strerror(errno));
  }
  InstallFatalSignalHandlers(fd, saved, restore);
  struct sigaction winch {};
  winch.sa_handler = OnResize;
  winch.sa_flags = SA_RESTART;
  sigemptyset(&winch.sa_mask);
  ::sigaction(SIGWINCH, &winch, &g_resize.previous);
}

// SIGWINCH goes back before the pipe is closed, so OnResize cannot write to a closed descriptor.
TerminalSignals::~TerminalSignals() {
  RemoveFatalSignalHandlers();
  ::sigaction(SIGWINCH, &g_resize.previous, nullptr);
  ::close(g_resize.pipe[0]);
  ::close(g_resize.pipe[1]);
  g_resize.pipe[0] = g_resize.pipe[1] = -1;
}

int TerminalSignals::resize_fd() const { return g_resize.pipe[0]; }

bool TerminalSignals::TakeResize() {
  bool any = false;
  char buffer[64];
  while (::read(g_resize.pipe[0], buffer, sizeof buffer) > 0) any = true;
  return any;
}

void IgnoreBrokenPipe() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace korvanta
