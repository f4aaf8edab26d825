#pragma once
// The signals the real terminal must answer. SIGTERM, SIGHUP, SIGINT and
// SIGQUIT end the program with status 128 + the signal after an emergency
// restore of the terminal; SIGWINCH is passed on through a pipe so that the
// key wait can poll for it.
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

}  // namespace korvanta
