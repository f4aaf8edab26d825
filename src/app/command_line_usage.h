#pragma once
// What --help, --version and a usage error print.
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"

namespace korvanta {

// The usage, for --help (standard output) and usage errors (standard error).
std::string UsageText(Executable program, std::string_view default_port);
// "korvanta 1.11".
std::string VersionText(Executable program, std::string_view version);

// For --help, --version and a usage error: prints what they print (usage
// errors on standard error, with the problem first) and returns the exit
// status, 0 or 2. Nothing, and prints nothing, for a command line to run.
std::optional<int> AnswerWithoutRunning(const CommandLine& line, Executable program,
                                        std::string_view default_port, std::string_view version);

}  // namespace korvanta
