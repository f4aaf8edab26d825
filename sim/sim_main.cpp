// korvanta-sim: the simulated receiver on a pseudo-terminal, for running the
// panel (or its end-to-end tests) without the real receiver.
//
// Control from outside while it runs:
//   SIGUSR1  hang up, come back after --return-after seconds (default 2)
//   SIGUSR2  toggle silent (answers nothing)
//   SIGTERM, SIGINT  stop: the link is removed
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>

#include "pty_server.h"

namespace {

constexpr const char* kUsage =
    "usage: korvanta-sim --link PATH [options]\n"
    "  --link PATH          symlink to create for the receiver's line (required)\n"
    "  --log FILE           log every byte both ways with time stamps\n"
    "  --no-pace            answer at once instead of at 1200 bit/s\n"
    "  --banner             \"DSP START\" waiting on every new line\n"
    "  --no-z               no \"Z\" answer to bare CRs and unknown commands\n"
    "  --silent             answer nothing\n"
    "  --garbage            answer queries with random bytes\n"
    "  --id TEXT            answer to \"?\" (a CR is added; default \"VER 1066\")\n"
    "  --hangup-after SEC   hang up SEC seconds after start\n"
    "  --return-after SEC   come back SEC seconds after a hang-up (default 2)\n"
    "signals: SIGUSR1 hang up and come back, SIGUSR2 toggle silent,\n"
    "         SIGTERM or SIGINT stop\n";

bool ParseSeconds(const char* text, double& seconds) {
  char* end = nullptr;
  errno = 0;
  seconds = std::strtod(text, &end);
  return errno == 0 && end != text && *end == '\0' && seconds >= 0 && seconds < 1e6;
}

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "korvanta-sim: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using korvanta::sim::PtyServer;
  korvanta::sim::PtyServerOptions options;
  double hangup_after = -1, return_after = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--link" || arg == "--log" || arg == "--id") {
      const char* v = value();
      if (!v) return Usage(std::string(arg) + " needs a value");
      if (arg == "--link") options.link_path = v;
      if (arg == "--log") options.log_path = v;
      if (arg == "--id") options.device.identification = std::string(v) + "\r";
    } else if (arg == "--hangup-after" || arg == "--return-after") {
      const char* v = value();
      double& target = arg == "--hangup-after" ? hangup_after : return_after;
      if (!v || !ParseSeconds(v, target)) return Usage(std::string(arg) + " needs seconds");
    } else if (arg == "--no-pace") {
      options.pace = false;
    } else if (arg == "--banner") {
      options.banner = true;
    } else if (arg == "--no-z") {
      options.device.answer_bare_cr = false;
    } else if (arg == "--silent") {
      options.device.silent = true;
    } else if (arg == "--garbage") {
      options.device.garbage = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      return Usage("unknown option " + std::string(arg));
    }
  }
  if (options.link_path.empty()) return Usage("--link is required");

  // Signals are taken by sigtimedwait below, in this thread only: block them
  // before the server's thread starts so that it inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const auto return_ms = static_cast<std::int64_t>(return_after * 1000);
  bool silent = options.device.silent;
  PtyServer server(options);
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvanta-sim: %s\n", e.what());
    return 1;
  }
  std::printf("%s\n", server.slave_path().c_str());
  std::fflush(stdout);

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    timespec wait{1, 0};
    if (hangup_after >= 0) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const double left = hangup_after - (static_cast<double>(now.tv_sec - start.tv_sec) +
                                          static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9);
      if (left <= 0) {
        server.HangUp(return_ms);
        hangup_after = -1;
        continue;
      }
      if (left < 1) wait = {0, static_cast<long>(left * 1e9)};
    }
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
  server.Stop();
  return 0;
}
