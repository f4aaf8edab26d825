// The program entry: the real terminal, clock and serial port, then the panel.
#include <cstdio>
#include <exception>

#include "console/command_loop.h"
#include "console/console.h"
#include "console/program.h"
#include "platform/ncurses_terminal.h"
#include "platform/system_clock.h"
#include "platform/termios_serial_port.h"

namespace {

int Run() {
  korvanta::NcursesTerminal terminal;
  korvanta::SystemClock clock;
  korvanta::TermiosSerialPort port;
  korvanta::Console console(terminal, clock);
  korvanta::Program program(console, port, KORVANTA_SERIAL_PORT);
  const korvanta::ProgramEnd end = korvanta::RunProgram(program);
  terminal.Close();
  if (!end.error_line.empty()) std::fprintf(stderr, "%s\n", end.error_line.c_str());
  return end.status;
}

}  // namespace

int main() {
  // Whatever escapes the panel still leaves the terminal restored (the
  // terminal's destructor has run by now) and one line on standard error.
  try {
    return Run();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvanta: %s\n", failure.what());
    return 1;
  }
}
