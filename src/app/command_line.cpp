// getopt_long over a copy of the arguments; every message is our own.
#include "app/command_line.h"

#include <getopt.h>

#include <string>
#include <vector>

#include "app/listen_address.h"

namespace korvanta {
namespace {

constexpr int kTrace = 1000;  // long-only options
constexpr int kListen = 1001;

const option kPanelOptions[] = {
    {"port", required_argument, nullptr, 'p'}, {"dir", required_argument, nullptr, 'd'},
    {"trace", required_argument, nullptr, kTrace}, {"listen", required_argument, nullptr, kListen},
    {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0}};
const option kDemoOptions[] = {
    {"dir", required_argument, nullptr, 'd'},  {"listen", required_argument, nullptr, kListen},
    {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0}};

// "+": the first argument that is not an option ends the options (it is then
// a stray argument); ":": a missing argument is told apart from an unknown
// option.
constexpr const char* kPanelShort = "+:p:d:hV";
constexpr const char* kDemoShort = "+:d:hV";

std::string OptionName(const option* options, int code) {
  for (const option* o = options; o->name != nullptr; ++o) {
    if (o->val == code) return std::string("--") + o->name;
  }
  return std::string("-") + static_cast<char>(code);
}

CommandLine UsageError(std::string problem) {
  CommandLine result;
  result.action = CommandLineAction::kUsageError;
  result.problem = std::move(problem);
  return result;
}

}  // namespace

CommandLine ParseCommandLine(Executable program, int argc, const char* const* argv,
                             const char* port_variable, std::string_view default_port) {
  const bool panel = program == Executable::kPanel;
  const option* options = panel ? kPanelOptions : kDemoOptions;
  // getopt_long reorders what it is given: it gets a copy.
  std::vector<std::string> texts(argv, argv + argc);
  std::vector<char*> args;
  for (std::string& text : texts) args.push_back(text.data());
  args.push_back(nullptr);

  CommandLine result;
  std::string port;
  // getopt keeps its place in globals of the C library: 0 starts it afresh,
  // and its own messages are off.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, args.data(), panel ? kPanelShort : kDemoShort, options, nullptr);
    if (code == -1) break;
    const std::string value = optarg != nullptr ? optarg : "";
    switch (code) {
      case 'p':
      case 'd':
      case kTrace:
        if (value.empty()) return UsageError(OptionName(options, code) + " needs a non-empty value");
        (code == 'p' ? port : code == 'd' ? result.options.settings_dir : result.options.trace_path) =
            value;
        result.dir_given = result.dir_given || code == 'd';
        break;
      case kListen:
        result.options.listen = ParseListenAddress(value);
        if (!result.options.listen) {
          return UsageError("--listen wants [ADDRESS:]PORT with a port of 1-65535, not '" + value + "'");
        }
        break;
      case 'h':
        result.action = CommandLineAction::kHelp;
        return result;
      case 'V':
        result.action = CommandLineAction::kVersion;
        return result;
      case ':':
        return UsageError(OptionName(options, optopt) + " needs a value");
      default:  // '?'
        return UsageError("unknown option '" + (optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                                             : std::string(args[optind - 1])) + "'");
    }
  }
  if (optind < argc) return UsageError("unexpected argument '" + std::string(args[optind]) + "'");
  if (port.empty() && port_variable != nullptr) port = port_variable;
  if (port.empty()) port = default_port;
  if (panel) result.options.port_path = port;
  return result;
}

}  // namespace korvanta
