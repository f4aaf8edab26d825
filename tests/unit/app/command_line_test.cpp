// The command lines of korvanta and korvanta-demo as tables: each row is the
// arguments and KORVANTA_PORT, and what the parser must make of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_line_usage.h"

namespace korvanta {
namespace {

// Runs the command line parser over tables of argument lists and checks what it makes of each. A
// row goes through Check, which has Parse build the argv and then looks at the action first: a run
// has its options compared, a usage error a part of its message. The small builders make the
// expected options, each starting from Options or from another builder and changing the fields it
// is about, so a row names just what differs from the defaults. The last two tests need no rows
// and look at single results and at the help and version texts directly.
constexpr const char* kDefault = "/dev/ttyDEFAULT";
using Action = CommandLineAction;

// Builds an argv as main would get it, with the program name in front. The value of KORVANTA_PORT
// comes in as a parameter, so no test has to change the process environment; nullptr means the
// variable is not set. The list is taken by value because the name is inserted into it.
CommandLine Parse(Executable program, std::vector<std::string> args, const char* env) {
  args.insert(args.begin(), "korvanta");
  std::vector<const char*> argv;
  // These pointers refer into the strings of args, so args must not grow or change from here until
  // the parser has returned.
  for (const std::string& a : args) argv.push_back(a.c_str());
  // The closing null pointer is what main finds at argv[argc]. It is not counted, since argc is
  // taken from args.
  argv.push_back(nullptr);
  // argc counts the inserted name, so a row without arguments passes 1. Both programs are given
  // kDefault, which is why the demo's expected empty port shows that it does not use it.
  return ParseCommandLine(program, static_cast<int>(args.size()), argv.data(), env, kDefault);
}

// The other builders start from this one. Its default arguments are what a run without --dir,
// --trace and --listen must give: the current directory, no trace file and no address to listen
// on. What is not set here stays as PanelOptions makes it.
PanelOptions Options(std::string port, std::string dir = ".", std::string trace = "",
                     std::optional<ListenAddress> listen = std::nullopt) {
  PanelOptions options;
  options.port_path = std::move(port);
  options.settings_dir = std::move(dir);
  options.trace_path = std::move(trace);
  options.listen = std::move(listen);
  return options;
}

// The interval is in milliseconds while the option takes seconds, so --log-interval 2.5 is
// expected as 2500; 1000 is what a run without the option must give. The port comes last because
// just the demo's row, which has none, needs to pass it.
PanelOptions Desk(std::string schedule, std::string log = "", std::int64_t interval_ms = 1000,
                  FrequencyCorrection correction = {}, std::string port = kDefault) {
  PanelOptions options = Options(std::move(port));
  // The values are matched by position, so a change in the order of the desk's members has to be
  // carried over here. Several of them are strings, and two of those swapped would still compile.
  options.desk = {std::move(schedule), std::move(log), interval_ms, correction, "", ""};
  return options;
}

// Desk("") writes out the state without any desk option, so that the logbook's path is the one
// difference a row expects.
PanelOptions Logbook(std::string path) {
  PanelOptions options = Desk("");
  options.desk.logbook_path = std::move(path);
  return options;
}

// Takes finished options and changes one field, so it can wrap another builder:
// Calibrated(Desk("", "s.log"), "rx.cal") expects the signal log and the table to come through
// together.
PanelOptions Calibrated(PanelOptions options, std::string table) {
  options.desk.strength_table_path = std::move(table);
  return options;
}

// The trace file is fixed as "t" because --trace-max is refused without --trace, so a row that
// expects a limit has to name that file too. The count needs 64 bits: the largest limit in the
// table, 1024G, is 1099511627776 bytes.
PanelOptions TraceMax(std::int64_t bytes) {
  PanelOptions options = Options(kDefault, ".", "t");
  options.trace_max_bytes = bytes;
  return options;
}

// Wraps other options as Calibrated does, here for a switch that takes no value;
// --watch-receiver=yes is a usage error.
PanelOptions Watching(PanelOptions options) {
  options.watch_receiver = true;
  return options;
}

// One row of a table. A null env is an unset KORVANTA_PORT, while "" is one that is set but empty.
// For help and version neither the options nor the message is looked at, so those rows leave them
// empty.
struct Case {
  std::vector<std::string> args;
  const char* env;
  Action action;
  PanelOptions options;      // checked for kRun
  // The default lets a row that expects a run leave this out. An error row has to fill it in, as
  // an empty part is found in every message.
  std::string problem_part = "";  // checked for kUsageError
};

// Checks one row. The action is asserted, since options or a message mean nothing when the parser
// chose another action; a failed assertion leaves this function alone, and the caller's loop goes
// on with the next row.
void Check(Executable program, const Case& c) {
  std::string shown;
  for (const auto& a : c.args) shown += " [" + a + "]";
  // Rows have no names, so a failure shows the arguments themselves. The brackets make blanks and
  // empty arguments visible: --listen with an empty value prints as [--listen] []. A null env is
  // left out because a null pointer must not be appended to a string.
  SCOPED_TRACE(shown + (c.env ? std::string(" KORVANTA_PORT=") + c.env : ""));
  const CommandLine line = Parse(program, c.args, c.env);
  ASSERT_EQ(line.action, c.action) << line.problem;
  if (c.action == Action::kRun) {
    EXPECT_EQ(line.options, c.options);
  }
  if (c.action == Action::kUsageError) {
    // A part is enough, so the wording around it can change without touching the tables.
    EXPECT_NE(line.problem.find(c.problem_part), std::string::npos) << line.problem;
    // The problem has to be a single line without a line end of its own.
    EXPECT_EQ(line.problem.find('\n'), std::string::npos) << line.problem;
  }
}

// The port comes from the option, else from a non-empty KORVANTA_PORT, else from the default: the
// row with -p a and "e" in the environment expects "a". Since --trace-max may stand before
// --trace, its need for a trace file can be judged only after all arguments are read.
TEST(CommandLine, PanelOptionsEachFormAndThePortsPrecedence) {
  const ListenAddress any{"0.0.0.0", 4532};
  // The suffixes of --trace-max count in powers of 1024, so 64k is 65536 and 1M is 1048576. Both
  // limits are tested from each side: 65536 passes and 65535 does not, 1024G passes and 1025G does
  // not. The value of twenty nines does not fit in 64 bits and must be refused, not wrapped into
  // the range.
  const std::vector<Case> cases = {
      {{}, nullptr, Action::kRun, Options(kDefault)},
      {{}, "", Action::kRun, Options(kDefault)},  // set but empty: as if not set
      {{}, "/dev/ttyUSB1", Action::kRun, Options("/dev/ttyUSB1")},
      {{"--port", "/dev/ttyUSB0"}, "/dev/ttyUSB1", Action::kRun, Options("/dev/ttyUSB0")},
      {{"-p", "/dev/ttyUSB0"}, nullptr, Action::kRun, Options("/dev/ttyUSB0")},
      {{"--port=/dev/serial/by-id/usb-FTDI_X-if00-port0"}, "/dev/ttyUSB1", Action::kRun,
       Options("/dev/serial/by-id/usb-FTDI_X-if00-port0")},
      {{"-p/dev/ttyACM0"}, nullptr, Action::kRun, Options("/dev/ttyACM0")},
      {{"--dir", "/srv/radio"}, nullptr, Action::kRun, Options(kDefault, "/srv/radio")},
      {{"-d", "rx"}, nullptr, Action::kRun, Options(kDefault, "rx")},
      {{"--dir=rx"}, nullptr, Action::kRun, Options(kDefault, "rx")},
      {{"--trace", "line.log"}, nullptr, Action::kRun, Options(kDefault, ".", "line.log")},
      {{"--trace=line.log"}, nullptr, Action::kRun, Options(kDefault, ".", "line.log")},
      {{"--trace", "t", "--trace-max", "1M"}, nullptr, Action::kRun, TraceMax(1048576)},
      {{"--trace-max=65536", "--trace", "t"}, nullptr, Action::kRun, TraceMax(65536)},
      {{"--trace", "t", "--trace-max", "64k"}, nullptr, Action::kRun, TraceMax(65536)},
      {{"--trace", "t", "--trace-max", "2G"}, nullptr, Action::kRun, TraceMax(2147483648)},
      {{"--trace", "t", "--trace-max", "1024G"}, nullptr, Action::kRun, TraceMax(1099511627776)},
      {{"--trace-max", "1M"}, nullptr, Action::kUsageError, {}, "--trace-max needs --trace"},
      {{"--trace", "t", "--trace-max", "65535"}, nullptr, Action::kUsageError, {}, "--trace-max wants"},
      {{"--trace", "t", "--trace-max", "1025G"}, nullptr, Action::kUsageError, {}, "--trace-max wants"},
      {{"--trace", "t", "--trace-max", "1.5M"}, nullptr, Action::kUsageError, {}, "--trace-max wants"},
      {{"--trace", "t", "--trace-max", "1T"}, nullptr, Action::kUsageError, {}, "--trace-max wants"},
      {{"--trace", "t", "--trace-max", "M"}, nullptr, Action::kUsageError, {}, "--trace-max wants"},
      {{"--trace", "t", "--trace-max", "1MB"}, nullptr, Action::kUsageError, {}, "--trace-max wants"},
      {{"--trace", "t", "--trace-max", "99999999999999999999"}, nullptr, Action::kUsageError, {},
       "--trace-max wants"},
      {{"--listen", "0.0.0.0:4532"}, nullptr, Action::kRun, Options(kDefault, ".", "", any)},
      {{"-p", "a", "-d", "b", "--trace", "c", "--listen=0.0.0.0:4532"}, "e", Action::kRun,
       Options("a", "b", "c", any)},
      {{"--port", "a", "--port", "b"}, nullptr, Action::kRun, Options("b")},  // the last one
      {{"--"}, nullptr, Action::kRun, Options(kDefault)},
      {{"--help"}, nullptr, Action::kHelp, {}, ""},
      {{"-h"}, nullptr, Action::kHelp, {}, ""},
      {{"--version"}, nullptr, Action::kVersion, {}, ""},
      {{"-V"}, nullptr, Action::kVersion, {}, ""},
      {{"--port"}, nullptr, Action::kUsageError, {}, "--port needs a value"},
      {{"-p"}, nullptr, Action::kUsageError, {}, "--port needs a value"},
      {{"--dir"}, nullptr, Action::kUsageError, {}, "--dir needs a value"},
      {{"--trace"}, nullptr, Action::kUsageError, {}, "--trace needs a value"},
      {{"--listen"}, nullptr, Action::kUsageError, {}, "--listen needs a value"},
      {{"--port="}, nullptr, Action::kUsageError, {}, "--port needs a non-empty value"},
      {{"--bogus"}, nullptr, Action::kUsageError, {}, "unknown option '--bogus'"},
      {{"-x"}, nullptr, Action::kUsageError, {}, "unknown option '-x'"},
      {{"--help=yes"}, nullptr, Action::kUsageError, {}, "unknown option"},
      {{"/dev/ttyUSB0"}, nullptr, Action::kUsageError, {}, "unexpected argument '/dev/ttyUSB0'"},
      {{"-p", "a", "stray"}, nullptr, Action::kUsageError, {}, "unexpected argument 'stray'"},
      {{"--", "-p"}, nullptr, Action::kUsageError, {}, "unexpected argument '-p'"},
  };
  for (const Case& c : cases) Check(Executable::kPanel, c);
}

// A port alone means the IPv4 loopback address, so listening on other interfaces has to be asked
// for by address. An IPv6 address needs brackets to set its own colons apart from the one before
// the port: ::1:4532 is refused, as it could itself be read as an address.
TEST(CommandLine, ListenFormsGoodAndBad) {
  struct Listen {
    std::string value;
    std::optional<ListenAddress> expected;  // nothing: a usage error
  };
  const std::vector<Listen> cases = {
      {"4532", ListenAddress{"127.0.0.1", 4532}},
      {"1", ListenAddress{"127.0.0.1", 1}},
      {"65535", ListenAddress{"127.0.0.1", 65535}},
      {"192.168.1.20:4532", ListenAddress{"192.168.1.20", 4532}},
      {"[::1]:4532", ListenAddress{"::1", 4532}},
      {"[::]:80", ListenAddress{"::", 80}},
      // Names as rigctld users type them, looked up when the port is bound.
      {"localhost:4532", ListenAddress{"localhost", 4532}},
      {"radio-pc.local:4532", ListenAddress{"radio-pc.local", 4532}},
      {"ip6-localhost:4532", ListenAddress{"ip6-localhost", 4532}},
      {"-radio:4532", std::nullopt},
      {"radio-:4532", std::nullopt},
      {"radio..pc:4532", std::nullopt},
      {"radio pc:4532", std::nullopt},
      {"radio_pc:4532", std::nullopt},
      {"[localhost]:4532", std::nullopt},
      {"0", std::nullopt},
      {"65536", std::nullopt},
      {"99999999999", std::nullopt},
      {"-1", std::nullopt},
      {"+80", std::nullopt},
      {"45x", std::nullopt},
      {"", std::nullopt},
      {":4532", std::nullopt},
      {"127.0.0.1:", std::nullopt},
      {"300.1.1.1:4532", std::nullopt},
      {"::1:4532", std::nullopt},
      {"[::1]4532", std::nullopt},
      {"[127.0.0.1]:4532", std::nullopt},
      {"127.0.0.1:4532:1", std::nullopt},
  };
  for (const Listen& c : cases) {
    const bool good = c.expected.has_value();
    // One expression serves both kinds of row. When no address is expected, Check ignores the
    // options and wants --listen named in the problem; when one is expected, it ignores that text.
    Check(Executable::kPanel,
          {{"--listen", c.value}, nullptr, good ? Action::kRun : Action::kUsageError,
           Options(kDefault, ".", "", c.expected), "--listen"});
  }
}

// The demo has no port, even when KORVANTA_PORT is set, as the first row shows. The panel's --port
// and --trace are unknown options to it and are refused, not ignored. The desk's options, which it
// does take, are in the next test.
TEST(CommandLine, DemoTakesDirListenHelpAndVersionOnly) {
  const std::vector<Case> cases = {
      {{}, "/dev/ttyUSB1", Action::kRun, Options("")},  // its own receiver: no port at all
      {{"--dir", "keep"}, nullptr, Action::kRun, Options("", "keep")},
      {{"--listen", "7000"}, nullptr, Action::kRun,
       Options("", ".", "", ListenAddress{"127.0.0.1", 7000})},
      {{"-h"}, nullptr, Action::kHelp, {}, ""},
      {{"--version"}, nullptr, Action::kVersion, {}, ""},
      {{"--port", "/dev/ttyUSB0"}, nullptr, Action::kUsageError, {}, "unknown option '--port'"},
      {{"-p", "x"}, nullptr, Action::kUsageError, {}, "unknown option '-p'"},
      {{"--trace", "t"}, nullptr, Action::kUsageError, {}, "unknown option '--trace'"},
      {{"stray"}, nullptr, Action::kUsageError, {}, "unexpected argument 'stray'"},
  };
  for (const Case& c : cases) Check(Executable::kDemo, c);
}

TEST(CommandLine, TheDesksOptionsOnBothPrograms) {
  // The log interval runs from 0 to 86400 seconds and may have a fraction: .25 gives 250 ms, while
  // "1." with no digit after the point is refused. A plain correction fills the first member and
  // one in ppm the second. The value may begin with a dash, so -35 after --freq-correction must
  // not be taken for an option.
  const std::vector<Case> cases = {
      {{"--schedule", "sked-b24.csv"}, nullptr, Action::kRun, Desk("sked-b24.csv")},
      {{"--schedule=s.csv", "--log-signal", "s.log"}, nullptr, Action::kRun, Desk("s.csv", "s.log")},
      {{"--log-signal", "s.log", "--log-interval", "0"}, nullptr, Action::kRun, Desk("", "s.log", 0)},
      {{"--log-signal", "s.log", "--log-interval", "2.5"}, nullptr, Action::kRun,
       Desk("", "s.log", 2500)},
      {{"--log-signal", "s.log", "--log-interval=.25"}, nullptr, Action::kRun,
       Desk("", "s.log", 250)},
      {{"--log-signal", "s.log", "--log-interval", "86400"}, nullptr, Action::kRun,
       Desk("", "s.log", 86400000)},
      {{"--freq-correction", "-35"}, nullptr, Action::kRun, Desk("", "", 1000, {-35, 0})},
      {{"--freq-correction=1.2ppm"}, nullptr, Action::kRun, Desk("", "", 1000, {0, 1.2})},
      {{"--freq-correction", "0"}, nullptr, Action::kRun, Desk("")},
      {{"--watch-receiver"}, nullptr, Action::kRun, Watching(Desk(""))},
      {{"--watch-receiver=yes"}, nullptr, Action::kUsageError, {}, "unknown option"},
      {{"--logbook", "book.csv"}, nullptr, Action::kRun, Logbook("book.csv")},
      {{"--logbook="}, nullptr, Action::kUsageError, {}, "--logbook needs a non-empty value"},
      {{"--strength-table", "rx.cal"}, nullptr, Action::kRun, Calibrated(Desk(""), "rx.cal")},
      {{"--strength-table=rx.cal", "--log-signal", "s.log"}, nullptr, Action::kRun,
       Calibrated(Desk("", "s.log"), "rx.cal")},
      {{"--strength-table"}, nullptr, Action::kUsageError, {}, "--strength-table needs a value"},
      {{"--strength-table="}, nullptr, Action::kUsageError, {},
       "--strength-table needs a non-empty value"},
      {{"--schedule"}, nullptr, Action::kUsageError, {}, "--schedule needs a value"},
      {{"--schedule="}, nullptr, Action::kUsageError, {}, "--schedule needs a non-empty value"},
      {{"--log-signal="}, nullptr, Action::kUsageError, {}, "--log-signal needs a non-empty value"},
      {{"--log-interval", "5"}, nullptr, Action::kUsageError, {}, "--log-interval needs --log-signal"},
      {{"--log-signal", "l", "--log-interval", "-1"}, nullptr, Action::kUsageError, {},
       "--log-interval wants seconds"},
      {{"--log-signal", "l", "--log-interval", "86401"}, nullptr, Action::kUsageError, {},
       "--log-interval wants seconds"},
      {{"--log-signal", "l", "--log-interval", "1."}, nullptr, Action::kUsageError, {},
       "--log-interval wants seconds"},
      {{"--log-signal", "l", "--log-interval", "1s"}, nullptr, Action::kUsageError, {},
       "--log-interval wants seconds"},
      {{"--freq-correction", "20000"}, nullptr, Action::kUsageError, {}, "--freq-correction wants"},
      {{"--freq-correction", "5 kHz"}, nullptr, Action::kUsageError, {}, "--freq-correction wants"},
  };
  for (const Case& c : cases) Check(Executable::kPanel, c);
  // The demo shares these options, so a few rows are enough here. Each expects an empty port,
  // where the panel's rows expect kDefault.
  Check(Executable::kDemo, {{"--schedule", "s.csv", "--freq-correction", "12"}, nullptr,
                            Action::kRun, Desk("s.csv", "", 1000, {12, 0}, "")});
  Check(Executable::kDemo, {{"--watch-receiver"}, nullptr, Action::kRun, Watching(Options(""))});
  Check(Executable::kDemo, {{"--strength-table", "rx.cal"}, nullptr, Action::kRun,
                            Calibrated(Options(""), "rx.cal")});
}

// Expected options for the access settings. The defaults are what a run without these options must
// give: 16 clients, a lease idle time of 60000 ms and clients not shown. The lease is in
// milliseconds here and in seconds on the command line, so --lease-idle=2.5 is expected as 2500.
PanelOptions Access(std::vector<const char*> allow, int max_clients = 16, std::int64_t lease_idle_ms = 60000,
                    bool show = false) {
  PanelOptions options = Options(kDefault);
  // The parsed range is used without a test, so the texts given here have to be valid ranges; a
  // bad one belongs in a usage error row, which passes it to the parser as an argument.
  for (const char* range : allow) options.access.allow.push_back(*net::ParseAddressRange(range));
  options.access.max_clients = max_clients;
  options.access.lease_idle_ms = lease_idle_ms;
  options.access.show_clients = show;
  return options;
}

TEST(CommandLine, WhoMayTuneThroughThePort) {
  const std::vector<Case> cases = {
      {{"--listen-allow", "10.0.0.0/8", "--listen-allow=fd00::/8"}, nullptr, Action::kRun,
       Access({"10.0.0.0/8", "fd00::/8"})},
      {{"--listen-allow", "192.168.1.20"}, nullptr, Action::kRun, Access({"192.168.1.20"})},
      {{"--max-clients", "4", "--lease-idle", "90", "--show-clients"}, nullptr, Action::kRun,
       Access({}, 4, 90000, true)},
      {{"--lease-idle=2.5"}, nullptr, Action::kRun, Access({}, 16, 2500)},
      {{"--listen-allow", "10.0.0.1/8"}, nullptr, Action::kUsageError, {}, "--listen-allow wants"},
      {{"--listen-allow", "radio.local"}, nullptr, Action::kUsageError, {}, "--listen-allow wants"},
      {{"--max-clients", "0"}, nullptr, Action::kUsageError, {}, "--max-clients wants 1 to 1000"},
      {{"--max-clients", "1001"}, nullptr, Action::kUsageError, {}, "--max-clients wants 1 to 1000"},
      {{"--max-clients", "-3"}, nullptr, Action::kUsageError, {}, "--max-clients wants 1 to 1000"},
      {{"--lease-idle", "0"}, nullptr, Action::kUsageError, {}, "--lease-idle wants"},
  };
  for (const Case& c : cases) Check(Executable::kPanel, c);
  // Access fills in the panel's default port, so the port is cleared to get what the demo must
  // give.
  PanelOptions demo = Access({"10.99.0.0/16"});
  demo.port_path = "";
  Check(Executable::kDemo, {{"--listen-allow", "10.99.0.0/16"}, nullptr, Action::kRun, demo});
}

// Without --dir the directory is "." as well, so the path cannot tell the two runs apart;
// dir_given is what keeps the difference.
TEST(CommandLine, OnlyAGivenDirCountsAsGiven) {
  EXPECT_FALSE(Parse(Executable::kDemo, {}, nullptr).dir_given);
  EXPECT_TRUE(Parse(Executable::kDemo, {"--dir", "."}, nullptr).dir_given);
}

TEST(CommandLine, UsageAndVersionTexts) {
  const std::string usage = UsageText(Executable::kPanel, "/dev/ttyS9");
  // rfind with position 0 can match only at the start, so this tests how the text begins.
  EXPECT_EQ(usage.rfind("usage: korvanta [-p DEVICE] [-d DIRECTORY] [--trace FILE] [--schedule FILE]\n"
                        "                [--listen [ADDRESS:]PORT] [--log-signal F [--log-interval S]]\n", 0), 0u) << usage;
  // The device is a different one from kDefault, which shows that the help prints the default it
  // is given. It stands on a line of its own, indented to the column of the descriptions.
  EXPECT_NE(usage.find("else\n                        /dev/ttyS9)"), std::string::npos) << usage;
  for (const std::string line_text : {"--port", "--dir", "--trace", "--listen", "--schedule", "--log-signal",
                                     "--log-interval", "--freq-correction", "--watch-receiver", "--help",
                                     "--version"}) {
    EXPECT_NE(usage.find(line_text), std::string::npos) << line_text;
  }
  const std::string demo = UsageText(Executable::kDemo, "");
  EXPECT_EQ(demo.rfind("usage: korvanta-demo [-d DIRECTORY] [--listen [ADDRESS:]PORT]\n", 0), 0u);
  // The demo refuses --port, so its help must not offer it.
  EXPECT_EQ(demo.find("--port"), std::string::npos);
  EXPECT_NE(demo.find("--watch-receiver"), std::string::npos);
  // Nothing wraps on an 80-column terminal, and the panel's help fits a
  // 25-row terminal with the shell's prompt lines around it.
  EXPECT_LE(std::count(usage.begin(), usage.end(), '\n'), 23) << usage;
  for (const std::string& text : {usage, demo}) {
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      // The difference leaves out the line end, so a line of 79 characters passes and one of 80
      // does not.
      EXPECT_LT(end - start, 80u) << text.substr(start, end - start);
    }
  }
  EXPECT_EQ(VersionText(Executable::kPanel, "1.11"), "korvanta 1.11\n");
  EXPECT_EQ(VersionText(Executable::kDemo, "1.11"), "korvanta-demo 1.11\n");
}

}  // namespace
}  // namespace korvanta
