// korvanta-sim: the simulated receiver on a pseudo-terminal, for running the
// panel (or its end-to-end tests) without the real receiver.
//
// Control from outside while it runs:
//   SIGUSR1  hang up, come back after --return-after seconds (default 2)
//   SIGUSR2  toggle silent (answers nothing)
//   SIGTERM, SIGINT  stop: the link is removed
#include <getopt.h>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "pty_server.h"
#include "strength_script.h"

namespace {

constexpr const char* kUsage =
    "usage: korvanta-sim --link=PATH [options]\n"
    "       korvanta-sim -h|--help\n"
    "       korvanta-sim -V|--version\n"
    "  --link=PATH          symlink to create for the receiver's line (required)\n"
    "  --log=FILE           log every byte both ways with time stamps\n"
    "  --no-pace            answer at once instead of at 1200 bit/s\n"
    "  --banner             \"DSP START\" waiting on every new line\n"
    "  --no-z               no \"Z\" answer to bare CRs and unknown commands\n"
    "  --silent             answer nothing\n"
    "  --garbage            answer queries with random bytes\n"
    "  --id=TEXT            answer to \"?\" (a CR is added; default \"VER 1066\")\n"
    "  --hangup-after=SEC   hang up SEC seconds after start\n"
    "  --return-after=SEC   come back SEC seconds after a hang-up (default 2)\n"
    "  --strength-script=FILE  the band from FILE instead of the built-in stations: lines of\n"
    "                       KHZ FROM TO STRENGTH (seconds since the start; TO may be inf),\n"
    "                       read again whenever the file changes\n"
    "  -h, --help           print this on standard output and exit\n"
    "  -V, --version        print the version and exit\n"
    "An option's value may also follow as the next argument (--link PATH).\n"
    "signals: SIGUSR1 hang up and come back, SIGUSR2 toggle silent,\n"
    "         SIGTERM or SIGINT stop\n";

// Takes the whole of `text` or nothing: an empty string leaves `end` at `text`, and "2s" leaves it
// at the "s". The range test also turns away "nan", which fails every comparison, and "inf". Below
// 1e6 seconds the later conversion to milliseconds stays under 1e9. `seconds` is written even on
// failure, so a caller must not go on with it.
bool ParseSeconds(const char* text, double& seconds) {
  char* end = nullptr;
  errno = 0;
  seconds = std::strtod(text, &end);
  return errno == 0 && end != text && *end == '\0' && seconds >= 0 && seconds < 1e6;
}

// Hands back the exit status for a bad command line, 2, so that main can return it directly; a
// failed start of the server gives 1 instead.
int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "korvanta-sim: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

// The codes start at 1000, above every character, so that a long option cannot be mistaken for
// 'h', 'V', ':' or '?' in main's switch.
enum Long : int {
  kLink = 1000, kLog, kNoPace, kBanner, kNoZ, kSilent, kGarbage, kId, kHangupAfter, kReturnAfter, kStrengthScript
};

// With a null flag pointer getopt_long returns the last field of the row. The row of zeros must
// stay last: it ends both getopt_long's search and the loop in OptionName.
const option kOptions[] = {
    {"link", required_argument, nullptr, kLink},
    {"log", required_argument, nullptr, kLog},
    {"no-pace", no_argument, nullptr, kNoPace},
    {"banner", no_argument, nullptr, kBanner},
    {"no-z", no_argument, nullptr, kNoZ},
    {"silent", no_argument, nullptr, kSilent},
    {"garbage", no_argument, nullptr, kGarbage},
    {"id", required_argument, nullptr, kId},
    {"hangup-after", required_argument, nullptr, kHangupAfter},
    {"return-after", required_argument, nullptr, kReturnAfter},
    {"strength-script", required_argument, nullptr, kStrengthScript},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0}};

// Turns a code back into what the user typed: kLog gives "--log". A code with no row in the table
// is taken as a short option's letter.
std::string OptionName(int code) {
  for (const option* o = kOptions; o->name != nullptr; ++o) {
    if (o->val == code) return std::string("--") + o->name;
  }
  return std::string("-") + static_cast<char>(code);
}

}  // namespace

int main(int argc, char** argv) {
  using korvanta::sim::PtyServer;
  korvanta::sim::PtyServerOptions options;
  double hangup_after = -1, return_after = 2;
  // "+": options end at the first other argument; ":": a missing value is
  // told apart from an unknown option. The messages are our own.
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, argv, "+:hV", kOptions, nullptr);
    if (code == -1) break;
    const char* value = optarg;
    switch (code) {
      case kLink: options.link_path = value; break;
      case kLog: options.log_path = value; break;
      // The CR ends the answer on the line and cannot easily be typed in a shell, so it is added
      // here.
      case kId: options.device.identification = std::string(value) + "\r"; break;
      case kHangupAfter:
      case kReturnAfter:
        // The conditional picks the variable itself, not a copy, so ParseSeconds writes straight
        // into the one that belongs to the option.
        if (!ParseSeconds(value, code == kHangupAfter ? hangup_after : return_after)) {
          return Usage(OptionName(code) + " needs seconds, not '" + value + "'");
        }
        break;
      case kStrengthScript:
        try {
          // Shared by every copy of the device (one after each power cycle).
          auto script = std::make_shared<korvanta::sim::StrengthScriptFile>(value);
          // Second 0 of the script is this moment, before the server starts. It is captured by
          // value, so a power cycle does not start the script over, and the steady clock keeps a
          // change of the system time from shifting the signals.
          const auto start = std::chrono::steady_clock::now();
          options.device.scripted_band = [script, start](double tuned_mhz) {
            const std::chrono::duration<double> since = std::chrono::steady_clock::now() - start;
            return script->At(tuned_mhz, since.count());
          };
        } catch (const std::exception& e) {
          std::fprintf(stderr, "korvanta-sim: %s\n", e.what());
          return 2;
        }
        break;
      case kNoPace: options.pace = false; break;
      case kBanner: options.banner = true; break;
      case kNoZ: options.device.answer_bare_cr = false; break;
      case kSilent: options.device.silent = true; break;
      case kGarbage: options.device.garbage = true; break;
      case 'h':
        std::fputs(kUsage, stdout);
        return 0;
      case 'V':
        std::printf("korvanta-sim %s\n", KORVANTA_VERSION);
        return 0;
      case ':':
        return Usage(OptionName(optopt) + " needs a value");
      default:  // '?'
        return Usage("unknown option '" + (optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                                        : std::string(argv[optind - 1])) + "'");
    }
  }
  if (optind < argc) return Usage("unexpected argument '" + std::string(argv[optind]) + "'");
  if (options.link_path.empty()) return Usage("--link=PATH is required");

  // Signals are taken by sigtimedwait below, in this thread only: block them
  // before the server's thread starts so that it inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  // Whole milliseconds, the fraction cut off: 1.5 seconds become 1500.
  const auto return_ms = static_cast<std::int64_t>(return_after * 1000);
  // The toggle's present position, kept here for SIGUSR2. It starts from --silent, so with that
  // option the first signal makes the receiver answer again.
  bool silent = options.device.silent;
  PtyServer server(options);
  try {
    // A signal that comes while the server starts stays pending, because it is blocked, and is
    // taken by the loop below.
    server.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvanta-sim: %s\n", e.what());
    return 1;
  }
  // The path is asked for once Start has made the line. The flush matters when standard output is
  // a pipe: a test waiting for this line would otherwise wait on a full buffer.
  std::printf("%s\n", server.slave_path().c_str());
  std::fflush(stdout);

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    // At most a second a turn. With --hangup-after=2.5 the waits are about 1, 1 and 0.5 seconds,
    // and the turn after that finds nothing left and hangs up.
    timespec wait{1, 0};
    if (hangup_after >= 0) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const double left = hangup_after - (static_cast<double>(now.tv_sec - start.tv_sec) +
                                          static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9);
      if (left <= 0) {
        server.HangUp(return_ms);
        // Negative means no timed hang-up is due, so this one happens once; SIGUSR1 can still ask
        // for more.
        hangup_after = -1;
        continue;
      }
      // Only below one second, since sigtimedwait refuses a nanosecond field of 1e9 or more.
      if (left < 1) wait = {0, static_cast<long>(left * 1e9)};
    }
    // Gives -1 when the time runs out, which matches no branch, and the loop works out the
    // remaining time afresh.
    const int s = sigtimedwait(&signals, nullptr, &wait);
    if (s == SIGUSR1) {
      server.HangUp(return_ms);
    } else if (s == SIGUSR2) {
      silent = !silent;
      server.SetSilent(silent);
    } else if (s == SIGTERM || s == SIGINT || s == SIGHUP) {
      break;
    }
  }
  // Every stop signal leaves the loop for this call instead of ending the process where it stands.
  server.Stop();
  return 0;
}
