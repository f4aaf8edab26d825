// The texts of --help and --version.
#include "app/command_line_usage.h"

#include <cstdio>
#include <string>

namespace korvanta {

// Lines of at most 79 columns, so that none wraps on an 80-column terminal.
std::string UsageText(Executable program, std::string_view default_port) {
  // The option lines both programs share, with -h as the last of them. It ends in a line end
  // because the panel's usage goes on after it. The text is written by hand: an option added to
  // the tables of ParseCommandLine does not appear here by itself.
  const std::string listen =
      "      --listen [ADDRESS:]PORT  the network port (127.0.0.1); other hosts only\n"
      "                        read unless --listen-allow CIDR (more: man korvanta)\n"
      "      --schedule FILE   who is on the air (rows 20-23), from an EiBi schedule\n"
      "      --log-signal FILE signal strength CSV; --log-interval SECONDS (1, 0: all)\n"
      "      --freq-correction VALUE  the receiver's error, Hz or ppm (as 1.5ppm)\n"
      "      --strength-table FILE  raw reading to dBm for the log and STRENGTH\n"
      "      --watch-receiver  show 'No receiver' on row 5; find a re-plugged adapter\n"
      "      --logbook FILE    the W key appends a reception to FILE (CSV)\n"
      "  -h, --help            this text (-V, --version: the version)\n";
  // The demo's usage has no --port or --trace, matching its option table, and does not use
  // default_port.
  if (program == Executable::kDemo) {
    return "usage: korvanta-demo [-d DIRECTORY] [--listen [ADDRESS:]PORT]\n"
           "                     [--schedule FILE] [--log-signal F [--log-interval S]]\n"
           "                     [--freq-correction VALUE] [--watch-receiver]\n"
           "                     [--logbook FILE] [--strength-table FILE]\n"
           "       korvanta-demo -h | -V\n"
           "The panel against a simulated receiver.\n"
           "  -d, --dir DIRECTORY   keep KORVAHST.DAT and KORVABAK.DAT there (default: a\n"
           "                        private directory removed at the end, so that every\n"
           "                        demo starts afresh and leaves no files behind)\n" +
           listen;
  }
  // The literals up to default_port join into one before the first + applies, and the std::string
  // there turns the rest into string additions. The default device gets a line of its own, which
  // leaves a long path the most room.
  return "usage: korvanta [-p DEVICE] [-d DIRECTORY] [--trace FILE] [--schedule FILE]\n"
         "                [--listen [ADDRESS:]PORT] [--log-signal F [--log-interval S]]\n"
         "       korvanta -h | -V\n"
         "  -p, --port DEVICE     the receiver's serial port (default: $KORVANTA_PORT,\n"
         "                        else the configuration file's port, else\n"
         "                        " + std::string(default_port) + ")\n"
         "  -d, --dir DIRECTORY   where KORVAHST.DAT and KORVABAK.DAT live (default: the\n"
         "                        configuration file's dir, else . when a KORVAHST.DAT\n"
         "                        is there, else $XDG_DATA_HOME/korvanta, else\n"
         "                        ~/.local/share/korvanta)\n"
         "      --trace FILE      every byte on the line; --trace-max SIZE (64M) rotates\n" +
         listen +
         "The configuration file, $XDG_CONFIG_HOME/korvanta/korvanta.conf (else\n"
         "~/.config/korvanta/korvanta.conf), may set port, listen, dir, watch-receiver\n"
         "(yes|no), one \"name = value\" a line; the environment and the options win.\n";
}

// Ends in a line end of its own, as fputs adds none.
std::string VersionText(Executable program, std::string_view version) {
  return std::string(program == Executable::kDemo ? "korvanta-demo " : "korvanta ") +
         std::string(version) + "\n";
}

std::optional<int> AnswerWithoutRunning(const CommandLine& line, Executable program,
                                        std::string_view default_port, std::string_view version) {
  const char* name = program == Executable::kDemo ? "korvanta-demo" : "korvanta";
  switch (line.action) {
    case CommandLineAction::kHelp:
      // fputs takes the text as it stands, so a percent sign in default_port is printed like any
      // other character.
      std::fputs(UsageText(program, default_port).c_str(), stdout);
      return 0;
    case CommandLineAction::kVersion:
      std::fputs(VersionText(program, version).c_str(), stdout);
      return 0;
    case CommandLineAction::kUsageError:
      // The problem can quote what the user typed, so it goes in as an argument and not as the
      // format. No line end follows the usage, since UsageText brings its own.
      std::fprintf(stderr, "%s: %s\n%s", name, line.problem.c_str(),
                   UsageText(program, default_port).c_str());
      return 2;
    case CommandLineAction::kRun:
      break;
  }
  // Reached only for kRun: an empty optional, not 0, tells the caller to go on, since 0 is the
  // status after --help.
  return std::nullopt;
}

}  // namespace korvanta
