#pragma once
// The signals the real terminal must answer. Every signal that would end the
// program restores the terminal first (signals/fatal_signal_handlers.h tells
// how each ends); SIGWINCH is passed on through a pipe so that the key wait
// can poll for it.
#include <string>
#include <termios.h>

namespace korvanta {

class TerminalSignals {
 public:
  // `restore` is written to `fd` and `saved` put back on it by the emergency
  // path; both are copied before any handler goes in.
  TerminalSignals(int fd, const termios& saved, const std::string& restore);
  ~TerminalSignals();  // puts the previous handlers back
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Readable when the window size has changed.
  int resize_fd() const;
  // Empties the pipe; true when a resize had been signalled.
  bool TakeResize();
};

// A write to a closed pipe or socket then fails with EPIPE instead of ending
// the process.
void IgnoreBrokenPipe();

}  // namespace korvanta
