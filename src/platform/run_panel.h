#pragma once
// The panel on the real terminal, clock and serial port: the one wiring that
// both the program and the demo use.
#include <string>


namespace korvanta {

// Runs start-up and the command loop against the serial device at
// `port_path`. Once the terminal is restored, an error's line goes to
// standard error; returns the exit status.
int RunPanelOnTerminal(const std::string& port_path);

}  // namespace korvanta
