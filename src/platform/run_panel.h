#pragma once
// The panel on the real terminal, clock and serial port: the one wiring that
// both the program and the demo use.
#include <string>

#include "console/run_time_error.h"

namespace korvanta {

// Runs start-up and the command loop against the serial device at
// `port_path`; the terminal is restored when it returns.
ProgramEnd RunPanelOnTerminal(const std::string& port_path);

}  // namespace korvanta
