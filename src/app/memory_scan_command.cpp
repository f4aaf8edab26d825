/*
 * Carries a memory scan from the command line to the exit status. ParseOptions turns the arguments
 * into Options, and Run completes their scan plan with the channels picked from the available
 * memories. Run reads its input files and opens the hit list and the recording before it sets up
 * the server connection, then hands the plan and a set of callbacks to RunMemoryScan. The
 * callbacks print the stops, feed the recording and write the hit list. A failed recording reaches
 * the scan through RecordingClock, which presents it as a request to stop; Run tells the two apart
 * afterwards when it settles the status.
 */
#include "app/memory_scan_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/companion_arguments.h"
#include "app/listen_address.h"
#include "app/scan_channels.h"
#include "app/scan_recording.h"
#include "app/schedule_file.h"
#include "platform/clock/system_stoppable_clock.h"
#include "base/frequency_text.h"
#include "base/terminal_safe_text.h"
#include "desk/s_units.h"
#include "desk/schedule_lookup.h"
#include "desk/utc_time.h"
#include "platform/signals/stop_request.h"
#include "platform/sockets/tcp_line_client.h"
#include "platform/terminal/companion_keys.h"
#include "rec/rig_session.h"
#include "scan/hit_list.h"
#include "scan/memory_list.h"
#include "scan/memory_scan_run.h"
#include "scan/receiver_range.h"
#include "scan/schedule_names.h"

namespace korvanta {
namespace {

using namespace korvanta::scan;

constexpr const char* kUsage =
    "usage: korvanta-scan --memories [LIST] [options]\n"
    "  --memories [LIST]   scan the panel's memories: all, or numbers and ranges (1-5,9)\n"
    "  --memory-file FILE  the memories of a CHIRP or plain CSV file instead\n"
    "  -d, --dir DIR       the panel's settings directory (default: as the panel finds it)\n"
    "  --host [HOST:]PORT  the rigctld-protocol server (default 127.0.0.1:4532)\n"
    "  --open LEVEL        stop at or above LEVEL: dB over S9 (-12) or S-units (S7, S9+10); default S7\n"
    "  --confirm N         fresh readings in a row at or above it to stop (default 2)\n"
    "  --hyst DB           the signal is gone below open - DB (default 3)\n"
    "  --dwell S|inf       seconds on a stop, then on; inf: while the signal holds (default inf)\n"
    "  --dead S|inf        seconds after the signal drops before going on (default 8)\n"
    "  --max-linger S|inf  seconds on a stop at most, whatever the signal (default inf)\n"
    "  --gaze MS           looking at a channel at least this long (default 50)\n"
    "  --hold-off MS       after a tuning, before the first reading (default 50)\n"
    "  --passes N|inf      times through the list (default 1)\n"
    "  --on-end stay|return  at the end, stay on the last channel or go back (default stay)\n"
    "  --lockout           a channel that made a stop is passed over after it\n"
    "  --audible           leave the speaker volume alone while moving\n"
    "  --csv FILE          the hit list: a CSV line a stop\n"
    "  --schedule FILE     name each stop's station from an EiBi schedule\n"
    "  --record DIR        record each stop into DIR, as korvanta-rec records (man korvanta-scan)\n"
    "  with --record, korvanta-rec's --audio-device NAME, --rate HZ, --channels N, --format F,\n"
    "                      --name TEMPLATE, --pre-roll S (at most back to the channel's tuning),\n"
    "                      --min-length S, --max-size SIZE, --max-length S\n"
    "  keys: space pauses on the channel, Enter goes on, q stops and leaves the receiver there\n"
    "  -h, --help          this text\n"
    "  -V, --version       the version\n";

constexpr int kAnswerTimeoutMs = 5000;
// Longer than any listener would want one number to mean.
constexpr std::int64_t kLongestSeconds = 86'400;

// An empty string here means the option was not given, and Run tests for that. The plan's channels
// stay unset until Run has read the memories.
struct Options {
  std::string list;
  std::string memory_file, dir;
  ListenAddress host{"127.0.0.1", 4532};
  MemoryScanPlan plan;
  std::string csv, schedule;
  std::optional<ScanRecordOptions> record;  // --record DIR
};

[[noreturn]] void UsageError(const std::string& problem) {
  CompanionUsageError("korvanta-scan", kUsage, problem);
}

// Whole or decimal seconds up to a day, as ms; "inf" (when allowed) as nothing.
std::optional<std::int64_t> Seconds(const std::string& option, const std::string& text, bool inf_allowed) {
  if (inf_allowed && text == "inf") return std::nullopt;
  std::int64_t ms = 0;
  std::size_t i = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
    ms = ms * 10 + (text[i] - '0');
    // Leaving early keeps a long run of digits from overflowing. The value is already too large by
    // then: "90000" stops at 90000, becomes 90,000,000 ms below and fails the limit of 86,400,000.
    if (ms > kLongestSeconds) break;
  }
  ms *= 1000;
  bool good = ms <= kLongestSeconds * 1000;
  if (good && i < text.size() && text[i] == '.') {
    // The first decimal is worth 100 ms, the next 10, then 1, and after that the weight is 0, so
    // further digits are accepted but add nothing. "2.5" gives 2000 + 5 * 100 = 2500 ms, and
    // "0.0019" gives 1 ms.
    std::int64_t weight = 100;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, weight /= 10, digits = true) {
      ms += (text[i] - '0') * weight;
    }
  }
  // Needing a digit on either side of the point refuses "" and "." but takes ".5". The limit is
  // tested again because decimals can pass it: "86400.5" is good up to the point and too long
  // after it.
  if (!good || !digits || i != text.size() || ms > kLongestSeconds * 1000) {
    UsageError(option + " takes seconds from 0 to 86400" + (inf_allowed ? " or inf" : "") + ", not \"" +
               TerminalSafeText(text) + "\"");
  }
  return ms;
}

std::int64_t Whole(const std::string& option, const std::string& text, std::int64_t low, std::int64_t high) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // An empty text needs its own test, since strtoll reads it as 0 with the end pointer already on
  // the terminator. A number too big for long long comes back as the type's limit, which the range
  // test then refuses.
  if (text.empty() || *end != '\0' || value < low || value > high) {
    UsageError(option + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
               ", not \"" + TerminalSafeText(text) + "\"");
  }
  return value;
}

double Decibels(const std::string& option, const std::string& text, double low, double high) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The range is tested as "not inside" rather than "outside" because a NaN, which strtod accepts
  // as text, compares false with everything and would otherwise pass.
  if (text.empty() || *end != '\0' || !(value >= low && value <= high)) {
    UsageError(option + " takes dB from " + std::to_string(static_cast<int>(low)) + " to " +
               std::to_string(static_cast<int>(high)) + ", not \"" + TerminalSafeText(text) + "\"");
  }
  return value;
}

Options ParseOptions(int argc, char** argv) {
  CompanionArguments args("korvanta-scan", KORVANTA_VERSION, kUsage, argc, argv);
  Options o;
  o.plan.times.open_db = *SUnitsToDb("S7");
  std::optional<std::string> pending;  // an argument read ahead as a possible LIST
  ScanRecordOptions recording;
  std::string recording_option;  // one of the recorder's options, given
  for (;;) {
    // An argument read ahead by --memories and not used as LIST comes round here again, so it is
    // handled as an ordinary option in its turn.
    std::optional<std::string> next = pending ? pending : args.Next();
    pending.reset();
    if (!next) break;
    const std::string arg = *next;
    auto value = [&] { return args.Value(); };
    if (arg == "--memories") {
      // LIST is optional: the next argument, when it reads as one.
      std::optional<std::string> after = args.AttachedValue();
      // Only a separate argument has to look like a list. In "--memories --csv hits.csv" the
      // "--csv" does not, so it goes to pending and the list stays empty, which Run takes as all
      // memories. A value attached to the option is taken as LIST without that test, and Run
      // reports it if it does not parse.
      if (!after) {
        after = args.Next();
        if (after && !LooksLikeMemoryList(*after)) {
          pending = after;
          after.reset();
        }
      }
      if (after) o.list = *after;
    } else if (arg == "--memory-file") {
      o.memory_file = value();
    } else if (arg == "-d" || arg == "--dir") {
      o.dir = value();
    } else if (arg == "--host") {
      const std::string text = value();
      const std::optional<ListenAddress> host = ParseListenAddress(text);
      if (!host) UsageError("--host takes [HOST:]PORT, not \"" + TerminalSafeText(text) + "\"");
      o.host = *host;
    } else if (arg == "--open") {
      const std::string text = value();
      // S-units are tried first and anything else must be plain dB, so "S7" and "-12" set the same
      // level, while a text that is neither ends in the message from Decibels.
      const std::optional<double> s = SUnitsToDb(text);
      o.plan.times.open_db = s ? *s : Decibels(arg, text, -100, 100);
    } else if (arg == "--confirm") {
      o.plan.times.confirm = static_cast<int>(Whole(arg, value(), 1, 100));
    } else if (arg == "--hyst") {
      o.plan.times.hyst_db = Decibels(arg, value(), 0, 60);
    } else if (arg == "--dwell") {
      o.plan.times.dwell_ms = Seconds(arg, value(), true);
    } else if (arg == "--dead") {
      o.plan.times.dead_ms = Seconds(arg, value(), true);
    } else if (arg == "--max-linger") {
      o.plan.times.max_linger_ms = Seconds(arg, value(), true);
    } else if (arg == "--gaze") {
      o.plan.times.gaze_ms = Whole(arg, value(), 0, 60'000);
    } else if (arg == "--hold-off") {
      o.plan.hold_off_ms = Whole(arg, value(), 0, 60'000);
    } else if (arg == "--passes") {
      const std::string text = value();
      // No value in passes stands for endless passes, so "inf" must be caught before Whole, which
      // would refuse it.
      o.plan.passes = text == "inf" ? std::nullopt : std::optional<int>(static_cast<int>(Whole(arg, text, 1, 1'000'000)));
    } else if (arg == "--on-end") {
      const std::string text = value();
      if (text != "stay" && text != "return") UsageError("--on-end takes stay or return, not \"" + TerminalSafeText(text) + "\"");
      o.plan.on_end = text == "stay" ? OnEnd::kStay : OnEnd::kReturn;
    } else if (arg == "--lockout") {
      o.plan.lockout = true;
    } else if (arg == "--audible") {
      o.plan.quiet = false;
    } else if (arg == "--csv") {
      o.csv = value();
    } else if (arg == "--schedule") {
      o.schedule = value();
    } else if (arg == "--record") {
      recording.directory = value();
      // An empty directory is refused here because the check after the loop reads an empty one as
      // "--record was not given".
      if (recording.directory.empty()) UsageError("--record takes the DIRECTORY to record into");
    } else if (ReadRecordingOption(args, arg, recording)) {
      // Kept only to name the option in the message below when --record turns out to be missing;
      // with several given, the last one is named.
      recording_option = arg;
    } else if (arg.size() > 1 && arg[0] == '-') {
      UsageError("unknown option " + TerminalSafeText(arg) + " (in a memory scan)");
    } else {
      UsageError("a memory scan takes no START STOP STEP (\"" + TerminalSafeText(arg) + "\")");
    }
  }
  // Tested after the loop because the options can come in any order: --rate may stand before the
  // --record it belongs to.
  if (!recording.directory.empty()) {
    if (!ScanCanRecord()) {
      std::fprintf(stderr, "korvanta-scan: --record: this korvanta-scan was built without the recorder's libraries "
                           "(libasound2-dev, libsndfile1-dev, libflac-dev), so it cannot record\n");
      std::exit(2);
    }
    o.record = recording;
    // The speaker alone: the volume would silence the line level, which
    // the recording hears, until each stop.
    o.plan.quiet_by_mute = true;
  } else if (!recording_option.empty()) {
    UsageError(recording_option + " is for recording the stops: it needs --record DIRECTORY");
  }
  return o;
}

// Flushed line by line, so that a stop shows at once even when standard output is a pipe or a
// file.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Takes HH:MM:SS out of an ISO text such as 2031-05-06T07:08:09Z, where the date and the T fill
// the first 11 characters.
std::string Clock(std::int64_t utc_ms) { return IsoUtcText(utc_ms).substr(11, 8); }

std::string Where(const Channel& c) {
  return "memory " + std::to_string(c.number) + (c.name.empty() ? "" : " " + c.name) + " " + MhzText(c.hz, 5) +
         " MHz";
}

// Gives the level twice, as signed whole dB over S9 and in S-units; the buffer bounds the text,
// and snprintf would cut a longer one short.
std::string Level(double db) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.0f dB %s", db, SUnitTextOverS9(db).c_str());
  return text;
}

const char* Why(ResumeReason reason) {
  switch (reason) {
    case ResumeReason::kDead: return "signal gone";
    case ResumeReason::kDwell: return "dwell over";
    case ResumeReason::kMaxLinger: return "lingered longest";
    case ResumeReason::kNone: break;
  }
  return "moved on";
}

// A signal gives the shell's usual 128 plus its number, so Ctrl-C (SIGINT, 2) gives 130. When the
// scan was interrupted by a failed recording there is no signal behind it, and Run replaces this
// status with 1.
int ExitStatus(const MemoryScanResult& result, const StopRequest& stop) {
  switch (result.end) {
    case MemoryScanEnd::kDone:
    case MemoryScanEnd::kQuit: return 0;
    case MemoryScanEnd::kInterrupted: return 128 + stop.signal();
    case MemoryScanEnd::kTakenOver: return 3;
    case MemoryScanEnd::kRefused:
    case MemoryScanEnd::kFailed: return 1;
  }
  return 1;
}

// The scan's clock, which also asks it to end once the recording has failed:
// a scan told to record should not go on without it.
class RecordingClock : public ScanClock {
 public:
  // The recording may be null, and then this behaves as the clock it wraps. Neither object is
  // owned, so both must outlive it.
  RecordingClock(ScanClock& clock, const ScanRecording* recording) : clock_(clock), recording_(recording) {}
  std::int64_t UtcMs() const override { return clock_.UtcMs(); }
  std::int64_t MonotonicMs() const override { return clock_.MonotonicMs(); }
  bool Wait(std::int64_t ms) override { return clock_.Wait(ms); }
  // The scan sees a failure only when it asks this; Wait passes straight to the wrapped clock and
  // is not cut short by one.
  bool StopAsked() const override {
    return clock_.StopAsked() || (recording_ != nullptr && !recording_->Failure().empty());
  }

 private:
  ScanClock& clock_;
  const ScanRecording* recording_;
};

// The receiver's mode, for a recording's name and sidecar.
std::string ModeOf(LineChannel& channel) {
  // The leading | asks rigctld for its extended answer on one line with | between the fields,
  // which is the form ParseModeAnswer is given. An answer it cannot read throws.
  const std::string answer = channel.Ask("|m");
  const std::optional<rec::RigSetUp> set_up = rec::ParseModeAnswer(answer);
  if (!set_up) throw ProtocolError("unexpected answer to |m: " + QuotedAnswer(answer));
  return set_up->mode;
}

// Lets the scan read the terminal through its own ScanKeys interface; the keys object is borrowed
// and must outlive this one.
class KeysOfTheTerminal : public ScanKeys {
 public:
  explicit KeysOfTheTerminal(CompanionKeys& keys) : keys_(keys) {}
  std::optional<char> KeyWithin(std::int64_t ms) override { return keys_.KeyWithin(ms); }

 private:
  CompanionKeys& keys_;
};

int Run(Options& o) {
  std::vector<Channel> available = AvailableChannels(o.memory_file, o.dir);
  // Without a LIST every available memory is scanned; with one, parsing and picking fail
  // separately, each leaving its reason in problem.
  if (o.list.empty()) {
    o.plan.channels = available;
  } else {
    std::string problem;
    const std::optional<std::vector<int>> numbers = ParseMemoryList(o.list, problem);
    if (!numbers) UsageError("--memories: " + problem);
    const std::optional<std::vector<Channel>> picked = PickChannels(available, *numbers, problem);
    if (!picked) UsageError("--memories: " + problem);
    o.plan.channels = *picked;
  }
  // A hand-edited file can hold anything; the receiver tunes only this.
  for (const Channel& c : o.plan.channels) {
    if (c.hz < kLowestHz || c.hz > kHighestHz) {
      throw std::runtime_error("memory " + std::to_string(c.number) + " is on " + MhzText(c.hz, 5) +
                               " MHz, outside the receiver's 0.1 to 30 MHz; leave it out of LIST");
    }
  }
  std::unique_ptr<ScheduleNames> schedule;
  if (!o.schedule.empty()) schedule = std::make_unique<ScheduleNames>(ReadScheduleBytesOrThrow(o.schedule).bytes);

  std::ofstream csv;
  if (!o.csv.empty()) {
    csv.open(o.csv, std::ios::binary | std::ios::trunc);
    // Writing and flushing the header at once brings out an unwritable file before the receiver is
    // involved. The file is truncated, so an earlier hit list of the same name is replaced.
    csv << HitListHeader(schedule != nullptr) << std::flush;
    if (!csv) throw std::runtime_error("cannot write " + TerminalSafeText(o.csv));
  }

  // The card first: without one, the receiver is never touched.
  std::unique_ptr<ScanRecording> recording;
  if (o.record) recording = std::make_unique<ScanRecording>(*o.record);

  TcpLineClient channel(o.host.address, o.host.port, kAnswerTimeoutMs);
  RigctldClient rig(channel);
  // Declared before the clock and the keys that are built on it, so it is destroyed after them.
  StopRequest stop;
  SystemStoppableClock system_clock(stop);
  RecordingClock clock(system_clock, recording.get());
  CompanionKeys terminal_keys(stop);
  KeysOfTheTerminal keys(terminal_keys);
  ScanEvents events;
  // The callbacks hold references to locals of this function, which is sound because those locals
  // live until RunMemoryScan has returned.
  events.stopped = [&](const Hit& hit) {
    Say(Clock(hit.start_utc_ms) + "  stop  " + Where(hit.channel) + "  " + Level(hit.peak_db));
    // The mode is asked for only when recording, since only the take's name and the width of the
    // schedule search need it.
    if (!recording) return;
    const std::string mode = ModeOf(channel);
    std::string station;
    if (schedule) station = schedule->NameAt(hit.channel.hz, ToleranceHz(mode), hit.start_utc_ms);
    // The schedule's station comes first and the memory's own name fills in when there is no
    // schedule or it knows none at that time.
    if (station.empty()) station = hit.channel.name;
    const std::string path = recording->Stopped(hit, mode, station);
    if (!path.empty()) Say(Clock(hit.start_utc_ms) + "  rec   " + TerminalSafeText(path));
  };
  if (recording) events.heard = [&](const Hit& hit, double db) { recording->Heard(hit, db); };
  events.resumed = [&](const Hit& hit) {
    // The recording is told before the line is printed and before the hit goes into the CSV file.
    if (recording) recording->Resumed(hit);
    // Adding 500 before dividing rounds to the nearest second: a stop of 2,499 ms shows as 2 s and
    // one of 2,500 ms as 3 s.
    Say(Clock(hit.end_utc_ms) + "  on    " + Where(hit.channel) + "  " + Why(hit.reason) + ", peak " +
        Level(hit.peak_db) + ", " + std::to_string((hit.end_utc_ms - hit.start_utc_ms + 500) / 1000) + " s");
    // Flushed after each stop, so the stops so far are in the file even if the run is cut off.
    if (csv.is_open()) csv << HitLine(hit, schedule.get()) << std::flush;
  };
  // A pause belongs to a channel and carries no hit, so its time comes from the clock.
  events.paused = [&](const Channel& c, bool paused) {
    Say(Clock(clock.UtcMs()) + (paused ? "  pause " : "  go on ") + Where(c) +
        (paused ? "  (Enter goes on, q stops here)" : ""));
  };
  MemoryScanResult result = RunMemoryScan(rig, clock, keys, o.plan, events);

  if (result.volume_unknown) {
    std::fprintf(stderr, "korvanta-scan: the speaker volume reads 0 (silent, or a server that cannot read it "
                         "back), so it was left alone while moving\n");
  }
  if (result.mute_refused != 0) {
    std::fprintf(stderr, "korvanta-scan: the server cannot mute the speaker alone (%s), so it was left on while "
                         "moving: its volume would silence the line level --record hears\n",
                 ReportMeaning(result.mute_refused).c_str());
  }
  int status = ExitStatus(result, stop);
  std::vector<std::string> recorded;
  if (recording) {
    // Finish has to come before Failure is read, because closing the last take can itself fail.
    recorded = recording->Finish();
    const std::string failure = recording->Failure();
    if (!failure.empty()) {
      std::fprintf(stderr, "korvanta-scan: the recording failed: %s\n", TerminalSafeText(failure).c_str());
      // Interrupted without a signal means that RecordingClock ended the scan. The failure has
      // just been printed, so the scan's own message is dropped, and 1 replaces a status computed
      // from a signal that never came.
      if (result.end == MemoryScanEnd::kInterrupted && !stop.Asked()) {
        result.message.clear();  // the scan ended for it
        status = 1;
      } else if (status == 0) {
        status = 1;  // its last take, closed after the scan ended, failed
      }
    }
  }
  if (!result.message.empty()) std::fprintf(stderr, "korvanta-scan: %s\n", result.message.c_str());
  if (!result.restore_problem.empty()) {
    std::fprintf(stderr, "korvanta-scan: could not restore the receiver: %s\n", result.restore_problem.c_str());
    // Raised only from 0, so that a more telling status, such as 3 for a receiver taken over or
    // 130 for Ctrl-C, is kept.
    if (status == 0) status = 1;
  }
  const std::vector<std::string> summary = TimeOnAirSummary(result.hits);
  Say(std::to_string(result.channels_tuned) + " channels tuned, " + std::to_string(result.hits.size()) +
      (result.hits.size() == 1 ? " stop" : " stops") + (summary.empty() ? "" : "; time on the air:"));
  for (const std::string& line : summary) Say(line);
  for (const std::string& line : recorded) Say(line);
  // A stream that failed once stays failed, so this one test covers the lines written during the
  // whole scan.
  if (csv.is_open() && !csv && status == 0) {
    std::fprintf(stderr, "korvanta-scan: cannot write %s\n", TerminalSafeText(o.csv).c_str());
    status = 1;
  }
  return status;
}

}  // namespace

bool AsksForMemoryScan(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // Matches the bare option or the form with "=", whose 11 characters are compared; a longer
    // word that merely begins with --memories does not count.
    if (std::strcmp(argv[i], "--memories") == 0 || std::strncmp(argv[i], "--memories=", 11) == 0) return true;
  }
  return false;
}

int MemoryScanMain(int argc, char** argv) {
  // Not const, because Run fills in the plan's channels.
  Options options = ParseOptions(argc, argv);
  try {
    return Run(options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvanta-scan: %s\n", failure.what());
    return 1;
  }
}

}  // namespace korvanta
