#pragma once
// The command lines of korvanta and korvanta-demo. Parsing is a function of
// its arguments alone (the environment's port comes in as a value), so a
// table of cases covers it.
#include <string>
#include <string_view>

#include "app/panel_options.h"

namespace korvanta {

// korvanta takes --port and --trace; the demo has its own receiver and
// neither.
enum class Executable { kPanel, kDemo };

enum class CommandLineAction { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  PanelOptions options;
  bool dir_given = false;  // --dir was there (the demo has a default of its own)
  std::string problem;  // for a usage error: what was wrong, one line
};

// `argv` holds `argc` arguments, the program's name first, as main() gets
// them; it is not changed. The port is --port, else `port_variable` (the
// value of KORVANTA_PORT; null or empty: not set), else `default_port`.
CommandLine ParseCommandLine(Executable program, int argc, const char* const* argv,
                             const char* port_variable, std::string_view default_port);

}  // namespace korvanta
