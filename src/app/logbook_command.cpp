// korvanta-log: one reception into the logbook, filled from the receiver
// through a rigctld-protocol server (the panel's --listen port, rigctld),
// and the logbook out as ADIF or as club lines.
#include "app/logbook_command.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/companion_arguments.h"
#include "app/listen_address.h"
#include "app/schedule_file.h"
#include "base/frequency_correction.h"
#include "base/terminal_safe_text.h"
#include "desk/frequency_correction_text.h"
#include "desk/logbook_csv.h"
#include "desk/logbook_exports.h"
#include "desk/reception_fill.h"
#include "desk/schedule_reader.h"
#include "desk/signal_report.h"
#include "desk/strength_scale.h"
#include "desk/utc_time.h"
#include "link/strength_poll.h"
#include "platform/clock/system_utc_clock.h"
#include "platform/files/posix_append_file.h"
#include "platform/sockets/tcp_line_client.h"
#include "scan/rigctld_client.h"
#include "seams/file_system.h"

namespace {

using namespace korvanta;

constexpr const char* kUsage =
    "usage: korvanta-log [options]            note the reception the receiver is on\n"
    "       korvanta-log --adif [--logbook FILE]  the logbook as ADIF 3.1 on standard output\n"
    "       korvanta-log --club [--logbook FILE]  one line a reception, for a club bulletin\n"
    "  --host [HOST:]PORT     the rigctld-protocol server (default 127.0.0.1:4532)\n"
    "  --logbook FILE         the logbook, appended to (default logbook.csv)\n"
    "  --schedule FILE        the station from an EiBi schedule\n"
    "  --report SINPO|SIO     five or three figures 1-5\n"
    "  --remarks TEXT         what was heard\n"
    "  --memory NAME          the memory's name (a server does not tell it)\n"
    "  --freq-correction VALUE  the receiver's correction, Hz or ppm, for corrected_hz\n"
    "  -h, --help             this text\n"
    "  -V, --version          the version\n";

constexpr int kAnswerTimeoutMs = 5000;
// A reading taken while another program retunes belongs to neither set-up:
// read again, a few times at most.
constexpr int kReadTries = 3;
// With both bytes at 255 this is 255 x 128 + 255 = 32895. NoteFromReceiver fills nothing from a
// raw reading outside 0 to this value.
constexpr int kLargestRaw = 32895;  // first byte x 128 + second, as the receiver answers

enum class Action { kNote, kAdif, kClub };

// An empty text stands for an option that was not given.
struct Options {
  Action action = Action::kNote;
  ListenAddress host{"127.0.0.1", 4532};
  std::string logbook = "logbook.csv";
  std::string schedule;
  std::string report;
  std::string remarks;
  std::string memory;
  FrequencyCorrection correction;
};

// Does not return, so ParseOptions may dereference an optional straight after its check.
[[noreturn]] void UsageError(const std::string& problem) {
  CompanionUsageError("korvanta-log", kUsage, problem);
}

// Next() hands out the arguments one by one and Value() takes the value that belongs to the
// current one. An option given twice keeps its last value, and so does the choice between --adif
// and --club.
Options ParseOptions(int argc, char** argv) {
  CompanionArguments args("korvanta-log", KORVANTA_VERSION, kUsage, argc, argv);
  Options o;
  while (const std::optional<std::string> next = args.Next()) {
    const std::string& arg = *next;
    if (arg == "--host") {
      const std::string text = args.Value();
      const std::optional<ListenAddress> host = ParseListenAddress(text);
      if (!host) UsageError("--host takes [HOST:]PORT, not \"" + TerminalSafeText(text) + "\"");
      o.host = *host;
    } else if (arg == "--logbook") {
      o.logbook = args.Value();
      if (o.logbook.empty()) UsageError("--logbook needs a non-empty value");
    } else if (arg == "--schedule") {
      o.schedule = args.Value();
    } else if (arg == "--report") {
      const std::string text = args.Value();
      const std::optional<std::string> report = CheckedSignalReport(text);
      if (!report) UsageError("--report takes SINPO or SIO, five or three figures 1-5, not \"" + TerminalSafeText(text) + "\"");
      o.report = *report;
    } else if (arg == "--remarks") {
      // Cleaned before it goes into the logbook, not only when it is shown.
      o.remarks = TerminalSafeText(args.Value());
    } else if (arg == "--memory") {
      o.memory = TerminalSafeText(args.Value());
    } else if (arg == "--freq-correction") {
      const std::string text = args.Value();
      const std::optional<FrequencyCorrection> correction = ParseFrequencyCorrection(text);
      if (!correction) UsageError("--freq-correction wants Hz (at most 10000) or ppm (at most 100ppm), not \"" + TerminalSafeText(text) + "\"");
      o.correction = *correction;
    } else if (arg == "--adif") {
      o.action = Action::kAdif;
    } else if (arg == "--club") {
      o.action = Action::kClub;
    } else {
      UsageError("unknown argument " + TerminalSafeText(arg));
    }
  }
  // The whole line has been read by now, so the order of the options does not matter. --host and
  // --freq-correction are let through and have no effect on an export.
  if (o.action != Action::kNote && (!o.report.empty() || !o.remarks.empty() || !o.memory.empty() || !o.schedule.empty())) {
    UsageError("--adif and --club read the logbook; they note nothing");
  }
  return o;
}

struct ModeAnswer {
  std::string mode;
  int passband_hz = 0;
};

// ";\get_mode": the answer on one line, "get_mode:;Mode: AM;Passband: 8000;RPRT 0".
ModeAnswer ReadMode(LineChannel& channel) {
  const std::string answer = channel.Ask(";\\get_mode");
  ModeAnswer mode;
  std::size_t from = 0;
  bool ok = false;
  // Each pass takes the part up to the next semicolon. At the last part find() gives npos, min()
  // turns that into the answer's size, and from then passes the end and stops the loop. The
  // example above gives "get_mode:", "Mode: AM", "Passband: 8000" and "RPRT 0". An empty answer
  // makes one pass, finds no "RPRT 0" and is refused below.
  while (from <= answer.size()) {
    const std::size_t end = std::min(answer.find(';', from), answer.size());
    const std::string part = answer.substr(from, end - from);
    if (part.rfind("Mode: ", 0) == 0) mode.mode = part.substr(6);
    // atoi gives 0 for text that is not a number, and 0 passes the range check below.
    if (part.rfind("Passband: ", 0) == 0) mode.passband_hz = std::atoi(part.c_str() + 10);
    if (part == "RPRT 0") ok = true;
    from = end + 1;
  }
  // A mode outside these four, FM for example, ends the run with a ProtocolError, so it never
  // reaches the logbook.
  const bool known = mode.mode == "AM" || mode.mode == "USB" || mode.mode == "LSB" || mode.mode == "CW";
  if (!ok || !known || mode.passband_hz < 0 || mode.passband_hz > 100000) {
    throw scan::ProtocolError("the server's mode answer is not one the receiver has: " + scan::QuotedAnswer(answer));
  }
  return mode;
}

// "l AGC" as Hamlib numbers it; empty for a server without it.
std::string ReadAgc(LineChannel& channel) {
  const std::string answer = channel.Ask("l AGC");
  if (answer == "2") return "FAST";
  if (answer == "3") return "SLOW";
  if (answer == "5") return "MEDIUM";
  return {};
}

// Each try reads the frequency, mode, AGC and strength, then asks for the frequency and mode
// again; a difference in either discards the try. The passband and AGC are not compared. Every try
// starts with a new Reception and its own time, so nothing of a discarded reading remains in the
// one returned.
Reception NoteFromReceiver(const Options& o, TcpLineClient& channel) {
  scan::RigctldClient rig(channel);
  for (int attempt = 0; attempt < kReadTries; ++attempt) {
    Reception r;
    r.utc_ms = SystemUtcClock().UnixMs();
    r.dial_hz = rig.Frequency();
    const ModeAnswer mode = ReadMode(channel);
    r.mode = mode.mode;
    r.filter_hz = mode.passband_hz;
    r.agc = ReadAgc(channel);
    const std::optional<int> raw = rig.RawStrength();
    const scan::LevelAnswer strength = rig.Strength();
    // The reading counts only when the set-up is the same after it.
    if (rig.Frequency() != r.dial_hz || ReadMode(channel).mode != r.mode) continue;
    // The raw reading is the RX-320's (0-32895, as the panel serves it):
    // with the panel's figure for it. dBm and S-units come from the
    // server's own STRENGTH when it gives one, so that its calibration
    // holds; else from the raw reading through the built-in table.
    if (raw && *raw >= 0 && *raw <= kLargestRaw) {
      // The distance from 5 without its sign: a StrengthDb of 2 and one of 8 both give 3.
      const double panel_db = std::fabs(static_cast<double>(StrengthDb(static_cast<float>(*raw))) - 5);
      FillStrength(r, *raw, panel_db, StrengthScale());
    }
    // Must stay after the raw fill, because the server's own figure is to win when both are there.
    if (strength.value) FillStrengthOverS9(r, *strength.value);
    // Rounded to whole hertz: with 60.7 from HzAt at a dial of 6070000 the result is 6070061.
    r.corrected_hz = r.dial_hz + std::llround(o.correction.HzAt(static_cast<double>(r.dial_hz)));
    r.memory = o.memory;
    r.report = o.report;
    r.remarks = o.remarks;
    return r;
  }
  throw std::runtime_error("the receiver was retuned each time it was read; nothing noted");
}

// 6070005 gives 6070 and 5, and the padding to three digits makes that "6070.005" and not
// "6070.5". Expects zero or more, as the remainder takes the sign of hz.
std::string KhzText(std::int64_t hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(hz / 1000),
                static_cast<long long>(hz % 1000));
  return text;
}

// The schedule, the logbook, the connection and the reading come in this order, and an exception
// in one skips the rest. A line is therefore appended only after a complete reception was read.
int Note(const Options& o) {
  std::optional<Schedule> schedule;
  if (!o.schedule.empty()) schedule = ReadSchedule(ReadScheduleBytesOrThrow(o.schedule).bytes);
  // Opened first: a logbook that cannot be had asks nothing of the receiver.
  PosixAppendFile book(o.logbook);
  TcpLineClient channel(o.host.address, o.host.port, kAnswerTimeoutMs);
  Reception r = NoteFromReceiver(o, channel);
  if (schedule) FillScheduleMatch(r, *schedule);
  const std::string line = LogbookLine(r);
  // The header and the first line go out in one Append, so the header is not written on its own.
  book.Append(book.was_empty() ? LogbookHeader() + line : line);
  // The minute counts from the start of the UTC day: 1325 prints as 22 and 05, so "2205".
  const int minute = UtcMinuteOf(r.utc_ms).minute;
  const CivilDate date = CivilFromDays(UtcMinuteOf(r.utc_ms).day);
  char when[40];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d UTC", date.year, date.month, date.day, minute / 60,
                minute % 60);
  // The station can come from the schedule file, so it is cleaned for the terminal; without one
  // the blank before it is dropped too.
  std::printf("Logged: %s kHz %s %s%s%s\n", KhzText(r.dial_hz).c_str(), r.mode.c_str(), when,
              r.station.empty() ? "" : " ", TerminalSafeText(r.station).c_str());
  return 0;
}

// The logbook's bytes come through the schedule's reading function, which returns its reason for a
// failure. Skipped records are counted on standard error, which keeps standard output to the
// export itself, and they do not change the exit status.
int Export(const Options& o) {
  ScheduleRead read = ReadScheduleBytes(o.logbook);
  if (!read.file) throw std::runtime_error("cannot read the logbook " + o.logbook + ": " + read.reason);
  const Logbook book = ReadLogbook(read.file->bytes);
  if (o.action == Action::kAdif) {
    std::fputs(AdifExport(book.receptions, KORVANTA_VERSION, SystemUtcClock().UnixMs()).c_str(), stdout);
  } else {
    for (const Reception& r : book.receptions) {
      std::string line = ClubLine(r);
      // pop_back() needs a text that is not empty, so this relies on ClubLine ending each one with
      // a single line end character.
      line.pop_back();  // its line end, which the cleaning would not keep
      std::printf("%s\n", TerminalSafeText(line).c_str());
    }
  }
  if (book.skipped > 0) {
    std::fprintf(stderr, "korvanta-log: %d records of %s not read (the first is record %d)\n", book.skipped,
                 o.logbook.c_str(), book.first_skipped_record);
  }
  // The output is buffered, so a full disk may first show here.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

namespace korvanta {

// The option texts are checked before the try block; what Note or Export throws becomes one
// cleaned line and status 1, since the message may quote a server or a file name.
int LogbookMain(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  try {
    return options.action == Action::kNote ? Note(options) : Export(options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvanta-log: %s\n", TerminalSafeText(failure.what()).c_str());
    return 1;
  }
}

}  // namespace korvanta
