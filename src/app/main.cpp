// The program entry: the command line, then the real terminal, clock and
// serial port, then the panel.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app/command_line.h"
#include "app/command_line_usage.h"
#include "app/config_directory.h"
#include "app/config_file.h"
#include "app/run_panel.h"
#include "app/settings_directory.h"
#include "platform/files/posix_file_system.h"

int main(int argc, char** argv) {
  constexpr auto kProgram = korvanta::Executable::kPanel;
  korvanta::PosixFileSystem files;
  // The configuration file first: the environment and the options win.
  const korvanta::UserPlaces places = korvanta::UserPlacesFromEnvironment();
  const korvanta::ConfigReading config =
      korvanta::ReadConfigFile(files, korvanta::ConfigFilePath(places), places.home);
  const std::string default_port =
      config.config.port.empty() ? std::string(KORVANTA_SERIAL_PORT) : config.config.port;
  const korvanta::CommandLine line = korvanta::ParseCommandLine(
      kProgram, argc, argv, std::getenv("KORVANTA_PORT"), default_port);
  const std::optional<int> answered =
      korvanta::AnswerWithoutRunning(line, kProgram, KORVANTA_SERIAL_PORT, KORVANTA_VERSION);
  if (answered) return *answered;
  // A bad configuration file ends the start as a bad option does.
  if (!config.problem.empty()) {
    std::fprintf(stderr, "korvanta: %s\n", config.problem.c_str());
    return 2;
  }
  if (!line.dir_given) {
    const std::string problem =
        korvanta::MakeConfigDirectory(files, korvanta::ConfigFilePath(places), config);
    if (!problem.empty()) {
      std::fprintf(stderr, "korvanta: %s\n", problem.c_str());
      return 2;
    }
  }
  korvanta::PanelOptions options = korvanta::WithConfigFile(files, line, config.config);
  options.lock_directory = KORVANTA_LOCK_DIRECTORY;
  options.device_links = KORVANTA_DEVICE_LINKS;
  // Whatever escapes the panel still leaves the terminal restored (the
  // terminal's destructor has run by now) and one line on standard error.
  try {
    return korvanta::RunPanelOnTerminal(options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvanta: %s\n", failure.what());
    return 1;
  }
}
