/*
 * Builds the real terminal, clock, serial port and file system as locals, runs the program on them
 * and turns its end into an exit status.
 */
#include "platform/run_panel.h"

#include <cstdio>

#include "panel/command_loop.h"
#include "screen/console.h"
#include "panel/program.h"
#include "platform/ncurses_terminal.h"
#include "platform/posix_file_system.h"
#include "platform/system_clock.h"
#include "platform/termios_serial_port.h"

namespace korvanta {

int RunPanelOnTerminal(const std::string& port_path) {
  NcursesTerminal terminal;
  SystemClock clock;
  TermiosSerialPort port;
  Console console(terminal, clock);
  PosixFileSystem files;
  Program program(console, port, files, port_path);
  const ProgramEnd end = RunProgram(program);
  // Called explicitly because the locals are destroyed only after the message below is printed.
  terminal.Close();
  if (!end.error_line.empty()) std::fprintf(stderr, "%s\n", end.error_line.c_str());
  return end.status;
}

}  // namespace korvanta
