// getopt_long over a copy of the arguments; every message is our own.
#include "app/command_line.h"

#include <getopt.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/listen_address.h"
#include "desk/frequency_correction_text.h"

namespace korvanta {
namespace {

// Codes from 1000 up lie beyond the value of any char, so a long-only option cannot meet a short
// letter in the switch of ParseCommandLine.
constexpr int kTrace = 1000;  // long-only options
constexpr int kListen = 1001;
constexpr int kSchedule = 1002;
constexpr int kLogSignal = 1003;
constexpr int kLogInterval = 1004;
constexpr int kFreqCorrection = 1005;
constexpr int kWatchReceiver = 1006;
constexpr int kLogbook = 1007;
constexpr int kStrengthTable = 1008;
constexpr int kTraceMax = 1020;
constexpr int kListenAllow = 1009;
constexpr int kMaxClients = 1010;
constexpr int kLeaseIdle = 1011;
constexpr int kShowClients = 1012;

// The rows both programs accept, spliced into each table. The last row has no comma after it,
// because the place of use writes one before the closing null row.
#define KORVANTA_SHARED_OPTIONS                                        \
  {"schedule", required_argument, nullptr, kSchedule},                 \
      {"log-signal", required_argument, nullptr, kLogSignal},          \
      {"log-interval", required_argument, nullptr, kLogInterval},      \
      {"freq-correction", required_argument, nullptr, kFreqCorrection}, \
      {"watch-receiver", no_argument, nullptr, kWatchReceiver},       \
      {"logbook", required_argument, nullptr, kLogbook},              \
      {"strength-table", required_argument, nullptr, kStrengthTable}, \
      {"listen-allow", required_argument, nullptr, kListenAllow},     \
      {"max-clients", required_argument, nullptr, kMaxClients},       \
      {"lease-idle", required_argument, nullptr, kLeaseIdle},         \
      {"show-clients", no_argument, nullptr, kShowClients}

const option kPanelOptions[] = {
    {"port", required_argument, nullptr, 'p'}, {"dir", required_argument, nullptr, 'd'},
    {"trace", required_argument, nullptr, kTrace}, {"listen", required_argument, nullptr, kListen},
    {"trace-max", required_argument, nullptr, kTraceMax},
    {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, 'V'},
    KORVANTA_SHARED_OPTIONS,                   {nullptr, 0, nullptr, 0}};
// Without rows for port, trace and trace-max, getopt_long reports those names as unknown to the
// demo.
const option kDemoOptions[] = {
    {"dir", required_argument, nullptr, 'd'},  {"listen", required_argument, nullptr, kListen},
    {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, 'V'},
    KORVANTA_SHARED_OPTIONS,                   {nullptr, 0, nullptr, 0}};
#undef KORVANTA_SHARED_OPTIONS

// "+": the first argument that is not an option ends the options (it is then
// a stray argument); ":": a missing argument is told apart from an unknown
// option.
constexpr const char* kPanelShort = "+:p:d:hV";
constexpr const char* kDemoShort = "+:d:hV";

// Finds the long name by the code getopt_long returned, so -p with an empty value is reported as
// --port. The fallback serves a code that has no row in the table.
std::string OptionName(const option* options, int code) {
  for (const option* o = options; o->name != nullptr; ++o) {
    if (o->val == code) return std::string("--") + o->name;
  }
  return std::string("-") + static_cast<char>(code);
}

// Whole seconds or a decimal fraction of them, 0 to a day, as milliseconds.
std::optional<std::int64_t> IntervalMs(const std::string& text) {
  std::int64_t ms = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    ms = ms * 10 + (text[i] - '0');
    // ms still counts seconds here. Checking after each digit keeps a very long number from
    // overflowing before it is refused.
    if (ms > 86400) return std::nullopt;
  }
  // .5 passes with no leading digit, while an empty text and a lone dot are refused.
  if (i == 0 && (text.size() < 2 || text[0] != '.')) return std::nullopt;
  ms *= 1000;
  if (i < text.size()) {
    if (text[i] != '.' || i + 1 == text.size()) return std::nullopt;
    std::int64_t weight = 100;
    // The weight runs 100, 10, 1, then 0, so 1.2345 gives 1000 + 200 + 30 + 4 = 1234 and the 5
    // adds nothing. Digits past the third are still checked, so 1.234x is refused.
    for (++i; i < text.size(); ++i, weight /= 10) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      ms += (text[i] - '0') * weight;  // below a millisecond is dropped
    }
  }
  // The whole part alone may be 86400, so the fraction can still carry the sum over a day: 86400.5
  // comes to 86400500 and is refused.
  if (ms > 86'400'000) return std::nullopt;
  return ms;
}

// Decimal digits alone, from `low` to `high`.
std::optional<std::int64_t> WholeCount(const std::string& text, std::int64_t low, std::int64_t high) {
  // Nine digits stay far below the range of the 64-bit count, so the loop needs no overflow check.
  // Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int64_t count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + (c - '0');
  }
  if (count < low || count > high) return std::nullopt;
  return count;
}

// Bytes, or KiB, MiB, GiB with the suffix k, M or G: 64k to 1024G.
std::optional<std::int64_t> ByteSize(const std::string& text) {
  std::int64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > (1LL << 40)) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  if (i + 1 == text.size()) {
    const char unit = text[i];
    // k counts in either case, M and G only as capitals, so 10m is refused.
    const int shift = unit == 'k' || unit == 'K' ? 10 : unit == 'M' ? 20 : unit == 'G' ? 30 : -1;
    if (shift < 0) return std::nullopt;
    value <<= shift;
  } else if (i != text.size()) {
    return std::nullopt;
  }
  // The limits hold for bytes after the unit is applied: 64k becomes 65536 and just passes, while
  // a bare 64 is refused.
  if (value < 64 * 1024 || value > (1LL << 40)) return std::nullopt;
  return value;
}

CommandLine UsageError(std::string problem) {
  CommandLine result;
  result.action = CommandLineAction::kUsageError;
  result.problem = std::move(problem);
  return result;
}

}  // namespace

// Stores each option as getopt_long meets it and returns at the first mistake, so one problem is
// reported at a time. Rules that tie two options together wait until the loop is over. Since
// getopt keeps its state in globals, two threads must not parse at once.
CommandLine ParseCommandLine(Executable program, int argc, const char* const* argv,
                             const char* port_variable, std::string_view default_port) {
  const bool panel = program == Executable::kPanel;
  const option* options = panel ? kPanelOptions : kDemoOptions;
  // getopt_long reorders what it is given: it gets a copy.
  std::vector<std::string> texts(argv, argv + argc);
  // These pointers lead into the strings of texts, as does optarg later, so texts must not grow or
  // change its strings while parsing goes on. The closing null matches the argv that main() gets.
  std::vector<char*> args;
  for (std::string& text : texts) args.push_back(text.data());
  args.push_back(nullptr);

  CommandLine result;
  std::string port;
  bool interval_given = false;
  bool trace_max_given = false;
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
        // An empty port or trace_path means not given further down, so --port= is refused here
        // instead of passing for an absent option.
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
      case kSchedule:
      case kLogSignal:
      case kLogbook:
      case kStrengthTable:
        if (value.empty()) return UsageError(OptionName(options, code) + " needs a non-empty value");
        (code == kSchedule    ? result.options.desk.schedule_path
         : code == kLogbook   ? result.options.desk.logbook_path
         : code == kLogSignal ? result.options.desk.signal_log_path
                              : result.options.desk.strength_table_path) = value;
        break;
      case kTraceMax: {
        const std::optional<std::int64_t> bytes = ByteSize(value);
        if (!bytes) {
          return UsageError("--trace-max wants a size of 64k to 1024G (bytes, or k, M, G), not '" +
                            value + "'");
        }
        result.options.trace_max_bytes = *bytes;
        trace_max_given = true;
        break;
      }
      case kLogInterval: {
        const std::optional<std::int64_t> ms = IntervalMs(value);
        if (!ms) return UsageError("--log-interval wants seconds from 0 to 86400, not '" + value + "'");
        result.options.desk.log_interval_ms = *ms;
        interval_given = true;
        break;
      }
      case kFreqCorrection: {
        const std::optional<FrequencyCorrection> correction = ParseFrequencyCorrection(value);
        if (!correction) {
          return UsageError("--freq-correction wants Hz (at most 10000) or ppm (at most 100ppm), not '" +
                            value + "'");
        }
        result.options.desk.correction = *correction;
        break;
      }
      case kWatchReceiver:
        result.options.watch_receiver = true;
        break;
      case kListenAllow: {
        const std::optional<net::AddressRange> range = net::ParseAddressRange(value);
        if (!range) {
          return UsageError("--listen-allow wants an address or ADDRESS/BITS (10.0.0.0/8, fd00::/8), not '" +
                            value + "'");
        }
        // Repeated --listen-allow options add up, whereas a repeated --listen or --max-clients
        // replaces the earlier value.
        result.options.access.allow.push_back(*range);
        break;
      }
      case kMaxClients: {
        const std::optional<std::int64_t> count = WholeCount(value, 1, 1000);
        if (!count) return UsageError("--max-clients wants 1 to 1000, not '" + value + "'");
        result.options.access.max_clients = static_cast<int>(*count);
        break;
      }
      case kLeaseIdle: {
        const std::optional<std::int64_t> ms = IntervalMs(value);
        // Zero is refused here though --log-interval takes it. 0.0004 is refused too, since
        // IntervalMs drops what lies below a millisecond and returns 0.
        if (!ms || *ms == 0) return UsageError("--lease-idle wants seconds from 0.001 to 86400, not '" + value + "'");
        result.options.access.lease_idle_ms = *ms;
        break;
      }
      case kShowClients:
        result.options.access.show_clients = true;
        break;
      case 'h':
        result.action = CommandLineAction::kHelp;
        // Options after -h are not looked at and the checks below the loop are skipped; a mistake
        // before it has already returned.
        return result;
      case 'V':
        result.action = CommandLineAction::kVersion;
        return result;
      case ':':
        // optopt holds the val of the option left without its argument, so OptionName can name
        // long-only ones as well.
        return UsageError(OptionName(options, optopt) + " needs a value");
      default:  // '?'
        // An unknown letter is left in optopt. For an unknown long name optopt is 0, and the word
        // itself is the one just before optind.
        return UsageError("unknown option '" + (optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                                             : std::string(args[optind - 1])) + "'");
    }
  }
  if (optind < argc) return UsageError("unexpected argument '" + std::string(args[optind]) + "'");
  // Checked only now, so --log-interval may stand before or after --log-signal.
  if (interval_given && result.options.desk.signal_log_path.empty()) {
    return UsageError("--log-interval needs --log-signal");
  }
  if (trace_max_given && result.options.trace_path.empty()) {
    return UsageError("--trace-max needs --trace");
  }
  // port is empty only when --port was absent, so the option beats the variable and the variable
  // beats the default.
  if (port.empty() && port_variable != nullptr) port = port_variable;
  if (port.empty()) port = default_port;
  if (panel) result.options.port_path = port;
  return result;
}

}  // namespace korvanta
