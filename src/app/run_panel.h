#pragma once
// The panel on the real terminal, clock and serial port: the one wiring that
// both the program and the demo use.
#include "app/panel_options.h"

namespace korvanta {

// Runs start-up and the command loop against the serial device
// `options.port_path`, with the settings file in `options.settings_dir`, and
// traces the line to `options.trace_path` when one is named. Once the
// terminal is restored, an error's line goes to standard error; returns the
// exit status. Throws, before the terminal is touched, when the settings
// directory is not one or the trace file cannot be made.
int RunPanelOnTerminal(const PanelOptions& options);

}  // namespace korvanta
