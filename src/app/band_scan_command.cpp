// korvanta-scan: a band scan through a rigctld-protocol server (a panel's
// --listen port, or Hamlib's rigctld), drawn as a plot in the terminal.
#include "app/band_scan_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/companion_arguments.h"
#include "app/listen_address.h"
#include "app/schedule_file.h"
#include "base/terminal_safe_text.h"
#include "desk/utc_time.h"
#include "platform/clock/system_stoppable_clock.h"
#include "platform/files/posix_file_system.h"
#include "platform/signals/stop_request.h"
#include "platform/sockets/tcp_line_client.h"
#include "platform/terminal/terminal_output.h"
#include "scan/bar_plot.h"
#include "base/frequency_text.h"
#include "scan/peaks.h"
#include "scan/peaks_csv.h"
#include "scan/progress_text.h"
#include "scan/rigctld_client.h"
#include "scan/scan_clock.h"
#include "scan/scan_csv.h"
#include "scan/scan_points.h"
#include "scan/scan_run.h"
#include "scan/schedule_names.h"
#include "scan/station_names.h"
#include "scan/svg_plot.h"
#include "scan/time_on_air.h"

namespace {

using namespace korvanta;
using namespace korvanta::scan;

constexpr const char* kUsage =
    "usage: korvanta-scan [options] START STOP STEP\n"
    "       korvanta-scan --memories [LIST] [options]   (a memory scan: --memories --help)\n"
    "  START, STOP, STEP   frequencies: MHz, or with a unit (9400kHz, 5kHz, 500Hz)\n"
    "  --host [HOST:]PORT  the rigctld-protocol server: an address or a name (default 127.0.0.1:4532)\n"
    "  --dwell MS          wait after each set before reading the strength (default 0)\n"
    "  --repeat N          scan N times and draw one row a pass (default 1)\n"
    "  --csv FILE          write every reading: frequency_hz,utc,raw,db\n"
    "  --peaks-csv FILE    write the peaks found: frequency_hz,utc,db,step_hz,station (korvanta-mem imports it)\n"
    "  --svg FILE          write the plot as a standalone SVG picture\n"
    "  --schedule FILE     label peaks with the stations an EiBi schedule has on the air\n"
    "  --rows N            rows of bars (default 8)\n"
    "  --ascii             draw with # (the default when the locale is not UTF-8)\n"
    "  --s-units           an S-unit scale right of the bars (S9 = 0 dB, 6 dB a unit below)\n"
    "  -h, --help          this text\n"
    "  -V, --version       the version\n";

constexpr int kAnswerTimeoutMs = 5000;

struct Options {
  std::vector<std::string> positional;
  ListenAddress host{"127.0.0.1", 4532};
  // None: the panel answers a strength read after a set from a poll that
  // began after the tuning command had left the line, by then about 0.1 s
  // old, which is time enough for the receiver's AGC. A server that
  // answers from an older reading (or a slow AGC) wants --dwell.
  std::int64_t dwell_ms = 0;
  int repeat = 1;
  std::size_t rows = 8;
  std::string csv, svg, schedule, peaks_csv;
  bool ascii = false;
  bool s_units = false;
};

// Does not return, which lets callers use a parsed value right after the check without another
// branch.
[[noreturn]] void UsageError(const std::string& problem) {
  CompanionUsageError("korvanta-scan", kUsage, problem);
}

// A number too large for strtoll comes back as the largest or smallest value, which lies outside
// the limits used here, so it is refused without a look at errno. The empty text needs its own
// test because it also leaves `end` at a zero byte. The limits keep the casts to int and size_t in
// ParseOptions from losing anything.
std::int64_t WholeArgument(const std::string& option, const std::string& text, std::int64_t low,
                           std::int64_t high) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < low || value > high) {
    UsageError(option + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
               ", not \"" + text + "\"");
  }
  return value;
}

Options ParseOptions(int argc, char** argv) {
  CompanionArguments args("korvanta-scan", KORVANTA_VERSION, kUsage, argc, argv);
  auto value = [&] { return args.Value(); };
  Options o;
  while (const std::optional<std::string> next = args.Next()) {
    const std::string& arg = *next;
    if (arg == "--host") {
      const std::string text = value();
      const std::optional<ListenAddress> host = ParseListenAddress(text);
      if (!host) UsageError("--host takes [HOST:]PORT, not \"" + TerminalSafeText(text) + "\"");
      o.host = *host;
    } else if (arg == "--dwell") {
      o.dwell_ms = WholeArgument(arg, value(), 0, 60'000);
    } else if (arg == "--repeat") {
      o.repeat = static_cast<int>(WholeArgument(arg, value(), 1, 10'000));
    } else if (arg == "--rows") {
      o.rows = static_cast<std::size_t>(WholeArgument(arg, value(), 1, 100));
    } else if (arg == "--csv") {
      o.csv = value();
    } else if (arg == "--peaks-csv") {
      o.peaks_csv = value();
    } else if (arg == "--svg") {
      o.svg = value();
    } else if (arg == "--schedule") {
      o.schedule = value();
    } else if (arg == "--ascii") {
      o.ascii = true;
    } else if (arg == "--s-units") {
      o.s_units = true;
    } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.') {
      UsageError("unknown option " + arg);
    } else {
      // A dash before a digit or a point lands here too, so "-5" is judged as a frequency and not
      // as an unknown option.
      o.positional.push_back(arg);
    }
  }
  // Run indexes the three positions without checking, so exactly three must get past here.
  if (o.positional.size() != 3) UsageError("START, STOP and STEP are needed");
  return o;
}

std::int64_t FrequencyArgument(const char* what, const std::string& text) {
  const std::optional<std::int64_t> hz = ParseFrequencyHz(text);
  if (!hz) UsageError(std::string(what) + " is not a frequency: \"" + text + "\"");
  return *hz;
}

// Turns a FileError into a message and false, so that one output that cannot be written does not
// keep the others from being tried. Other exceptions pass on to BandScanMain.
bool WriteFile(FileSystem& files, const std::string& path, const std::string& bytes) {
  try {
    files.ReplaceFile(path, bytes);
  } catch (const FileError&) {
    std::fprintf(stderr, "korvanta-scan: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// The strongest peaks of a pass with their frequency, strength and name.
std::vector<PeakLabel> PeakLabels(const Pass& pass, const StationNames* names, std::int64_t step_hz,
                                  std::vector<std::string>& listing, std::vector<PeakRow>& rows) {
  // Has one value for each reading, in the same order, so an index that StrongestPeaks returns
  // also finds the reading in `pass`.
  std::vector<double> db;
  for (const Reading& r : pass) db.push_back(r.db);
  std::vector<PeakLabel> labels;
  for (const std::size_t i : StrongestPeaks(db, kPeaksShown, kPeakRiseDb)) {
    const Reading& r = pass[i];
    // The name is looked up for the time of the reading itself, not the end of the scan, since a
    // long scan can outlast a broadcast. Without a schedule the name stays empty.
    std::string name = names ? names->NameAt(r.hz, PeakToleranceHz(step_hz), r.utc_ms) : "";
    std::string text = MhzText(r.hz, 3);
    if (!name.empty()) text += " " + name;
    labels.push_back({i, text});
    // The row keeps the strength as measured, while the listing below rounds it: -12.6 is listed
    // as -13 dB.
    rows.push_back({r.hz, r.utc_ms, r.db, step_hz, name});
    listing.push_back(MhzText(r.hz, 4) + " MHz  " + std::to_string(std::lround(r.db)) + " dB" +
                      (name.empty() ? "" : "  " + name));
  }
  return labels;
}

// An interrupted scan gives 128 plus the signal's number, as shells report it: 130 for SIGINT,
// which is 2. A receiver taken over by someone else has its own status, 3, so a script can tell it
// from a failure.
int ExitStatus(const ScanResult& result, const StopRequest& stop) {
  switch (result.end) {
    case ScanEnd::kDone: return 0;
    case ScanEnd::kInterrupted: return 128 + stop.signal();
    case ScanEnd::kTakenOver: return 3;
    case ScanEnd::kRefused:
    case ScanEnd::kFailed: return 1;
  }
  return 1;
}

// Checks everything that can be wrong on this side, the frequencies and the schedule, before it
// makes the client and starts the scan. After the scan the order is: clear the progress line,
// report problems, draw, then write the files. `status` keeps the first failure throughout.
int Run(const Options& o) {
  const std::int64_t start = FrequencyArgument("START", o.positional[0]);
  const std::int64_t stop_hz = FrequencyArgument("STOP", o.positional[1]);
  const std::int64_t step = FrequencyArgument("STEP", o.positional[2]);
  ScanPlan plan;
  try {
    // Throws std::invalid_argument for a range it cannot make points of; that is the user's
    // mistake, so it ends as a usage error.
    plan.points = ScanPoints(start, stop_hz, step);
  } catch (const std::invalid_argument& problem) {
    UsageError(problem.what());
  }
  plan.dwell_ms = o.dwell_ms;
  plan.passes = o.repeat;
  std::unique_ptr<ScheduleNames> schedule;
  if (!o.schedule.empty()) {
    try {
      schedule = std::make_unique<ScheduleNames>(ReadScheduleBytesOrThrow(o.schedule).bytes);
    } catch (const std::runtime_error& problem) {
      std::fprintf(stderr, "korvanta-scan: %s\n", problem.what());
      return 1;
    }
    // Refused now, because the scan would otherwise run to its end and then show peaks without a
    // single name.
    if (schedule->schedule().entries.empty()) {
      std::fprintf(stderr, "korvanta-scan: %s holds no schedule lines that can be read\n", o.schedule.c_str());
      return 1;
    }
  }
  // Only borrowed: `schedule` owns the names and has to outlive the PeakLabels call below. Null
  // when no schedule was given.
  const StationNames* names = schedule.get();

  TcpLineClient channel(o.host.address, o.host.port, kAnswerTimeoutMs);
  RigctldClient rig(channel);
  // Declared ahead of the clock built on it, and read again after the scan for the signal's
  // number.
  StopRequest stop;
  SystemStoppableClock clock(stop);
  const bool show_progress = StandardErrorIsTerminal();
  const std::size_t width = OutputColumns();
  const ProgressSink progress = [&](std::size_t done, std::size_t total, std::int64_t elapsed) {
    if (!show_progress) return;
    // One column short of the full width, so the terminal does not wrap and the next carriage
    // return lands on the same line.
    std::fprintf(stderr, "\r%s", ProgressText(done, total, elapsed, width - 1).c_str());
    std::fflush(stderr);
  };
  const ScanResult result = RunScan(rig, clock, plan, progress);
  // Wipes the progress line, so that the messages and the plot start on an empty one.
  if (show_progress) std::fputs("\r\033[K", stderr);

  int status = ExitStatus(result, stop);
  if (result.end != ScanEnd::kDone) std::fprintf(stderr, "korvanta-scan: %s\n", result.message.c_str());
  if (result.found_hz && result.end != ScanEnd::kTakenOver && result.end != ScanEnd::kFailed) {
    if (!result.restored) {
      std::fprintf(stderr, "korvanta-scan: could not put the receiver back on %s MHz: %s\n",
                   MhzText(*result.found_hz, 5).c_str(), result.restore_problem.c_str());
      // Only a status of 0 is raised: after an interrupt the 130 says more than a 1 would.
      if (status == 0) status = 1;
    }
  }

  // A scan that ended early is still drawn and written as long as its first pass has a reading.
  // With none, the files named on the command line are left untouched.
  const bool measured = !result.passes.empty() && !result.passes.front().empty();
  if (!measured) return status;
  PlotStyle style;
  style.width = width;
  style.rows = o.rows;
  style.ascii = o.ascii || !LocaleIsUtf8();
  style.s_units = o.s_units;
  // The last complete pass is the one the peaks are read from.
  const Pass& pass = result.passes.size() > 1 && result.passes.back().size() < plan.points.size()
                         ? result.passes[result.passes.size() - 2]
                         : result.passes.back();
  std::vector<std::string> listing;
  std::vector<PeakRow> peak_rows;
  // Runs before the plot because it also fills `listing` and `peak_rows`. With 100 points and a
  // stop 40 points into the second pass, `pass` is the first one; a stop within the first pass
  // leaves only that part to read peaks from.
  const std::vector<PeakLabel> labels = PeakLabels(pass, names, step, listing, peak_rows);
  // The number of passes asked for decides, not the number made, so --repeat 3 draws a row a pass
  // even when stopped early. That plot takes no labels; the listing and the SVG still carry the
  // names.
  std::vector<std::string> lines =
      o.repeat > 1 ? TimeOnAir(plan.points, result.passes, style) : BarPlot(pass, style, labels);
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  for (const std::string& peak : listing) std::printf("  peak %s\n", peak.c_str());
  // Redirected output is buffered; the flush puts the plot out before any message about a file
  // that cannot be written.
  std::fflush(stdout);

  PosixFileSystem files;
  // WriteFile stands before the test of `status`, so the file is written even when the scan was
  // interrupted. This file gets the readings of every pass, an unfinished one included, while the
  // peaks and the picture come from `pass` alone.
  if (!o.csv.empty() && !WriteFile(files, o.csv, ScanCsv(result.passes)) && status == 0) status = 1;
  if (!o.peaks_csv.empty() && !WriteFile(files, o.peaks_csv, PeaksCsv(peak_rows)) && status == 0) status = 1;
  if (!o.svg.empty()) {
    // Names the first and last reading, not START and STOP, so a pass cut short is titled with the
    // range it covered.
    const std::string title = "Band scan " + MhzText(pass.front().hz, 3) + " to " +
                              MhzText(pass.back().hz, 3) + " MHz, " + IsoUtcText(pass.front().utc_ms);
    if (!WriteFile(files, o.svg, SvgPlot(pass, labels, title)) && status == 0) status = 1;
  }
  return status;
}

}  // namespace

namespace korvanta {

// The options are parsed outside the try block; what Run throws and does not handle itself becomes
// one line on standard error and status 1.
int BandScanMain(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  try {
    return Run(options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvanta-scan: %s\n", failure.what());
    return 1;
  }
}

}  // namespace korvanta
