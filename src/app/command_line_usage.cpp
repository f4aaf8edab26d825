// The texts of --help and --version.
#include "app/command_line_usage.h"

#include <cstdio>
#include <string>

namespace korvanta {

// Lines of at most 79 columns, so that none wraps on an 80-column terminal.
std::string UsageText(Executable program, std::string_view default_port) {
  const std::string listen =
      "      --listen [ADDRESS:]PORT\n"
      "                        the network control port; ADDRESS is numeric, IPv6 in\n"
      "                        brackets (default 127.0.0.1)\n"
      "      --schedule FILE   rows 20-23 show who is on the air at the tuned\n"
      "                        frequency, from an EiBi schedule in its CSV form\n"
      "      --log-signal FILE append the signal strength to FILE as CSV lines\n"
      "      --log-interval SECONDS\n"
      "                        one log line per SECONDS (default 1; 0: every poll)\n"
      "      --freq-correction VALUE\n"
      "                        tune the receiver VALUE Hz, or VALUEppm, off the dial\n"
      "                        frequency, to make up for its reference's error\n"
      "  -h, --help            this text\n"
      "  -V, --version         the version\n";
  if (program == Executable::kDemo) {
    return "usage: korvanta-demo [-d DIRECTORY] [--listen [ADDRESS:]PORT]\n"
           "                     [--schedule FILE] [--log-signal FILE [--log-interval S]]\n"
           "                     [--freq-correction VALUE]\n"
           "       korvanta-demo -h | -V\n"
           "The panel against a simulated receiver.\n"
           "  -d, --dir DIRECTORY   keep KORVAHST.DAT and KORVABAK.DAT there (default: a\n"
           "                        private directory removed at the end, so that every\n"
           "                        demo starts afresh and leaves no files behind)\n" +
           listen;
  }
  return "usage: korvanta [-p DEVICE] [-d DIRECTORY] [--trace FILE]\n"
         "                [--listen [ADDRESS:]PORT] [--schedule FILE]\n"
         "                [--log-signal FILE [--log-interval SECONDS]]\n"
         "                [--freq-correction VALUE]\n"
         "       korvanta -h | -V\n"
         "  -p, --port DEVICE     the receiver's serial port (default: $KORVANTA_PORT,\n"
         "                        else " + std::string(default_port) + ")\n"
         "  -d, --dir DIRECTORY   where KORVAHST.DAT and KORVABAK.DAT live (default: .)\n"
         "      --trace FILE      write every byte to and from the receiver to FILE,\n"
         "                        with monotonic time stamps\n" +
         listen;
}

std::string VersionText(Executable program, std::string_view version) {
  return std::string(program == Executable::kDemo ? "korvanta-demo " : "korvanta ") +
         std::string(version) + "\n";
}

std::optional<int> AnswerWithoutRunning(const CommandLine& line, Executable program,
                                        std::string_view default_port, std::string_view version) {
  const char* name = program == Executable::kDemo ? "korvanta-demo" : "korvanta";
  switch (line.action) {
    case CommandLineAction::kHelp:
      std::fputs(UsageText(program, default_port).c_str(), stdout);
      return 0;
    case CommandLineAction::kVersion:
      std::fputs(VersionText(program, version).c_str(), stdout);
      return 0;
    case CommandLineAction::kUsageError:
      std::fprintf(stderr, "%s: %s\n%s", name, line.problem.c_str(),
                   UsageText(program, default_port).c_str());
      return 2;
    case CommandLineAction::kRun:
      break;
  }
  return std::nullopt;
}

}  // namespace korvanta
