// The program entry: the command line, then the real terminal, clock and
// serial port, then the panel.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app/command_line.h"
#include "app/command_line_usage.h"
#include "app/run_panel.h"

int main(int argc, char** argv) {
  constexpr auto kProgram = korvanta::Executable::kPanel;
  const korvanta::CommandLine line = korvanta::ParseCommandLine(
      kProgram, argc, argv, std::getenv("KORVANTA_PORT"), KORVANTA_SERIAL_PORT);
  const std::optional<int> answered =
      korvanta::AnswerWithoutRunning(line, kProgram, KORVANTA_SERIAL_PORT, KORVANTA_VERSION);
  if (answered) return *answered;
  korvanta::PanelOptions options = line.options;
  options.lock_directory = KORVANTA_LOCK_DIRECTORY;
  // Whatever escapes the panel still leaves the terminal restored (the
  // terminal's destructor has run by now) and one line on standard error.
  try {
    return korvanta::RunPanelOnTerminal(options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvanta: %s\n", failure.what());
    return 1;
  }
}
