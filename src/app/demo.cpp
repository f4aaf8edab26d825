// korvanta-demo: the panel against the simulated receiver, which runs in a
// thread of this process on a pseudo-terminal. The panel code is the very
// same as the real program's; only the port path differs, and where the
// settings file lives: without --dir, in the demo's private directory, so
// that a demo started anywhere never reads or replaces a real KORVAHST.DAT
// there, and every demo starts from the same defaults.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/command_line.h"
#include "app/command_line_usage.h"
#include "app/run_panel.h"
#include "pty_server.h"

namespace {

namespace fs = std::filesystem;

// A directory only this user can enter, for the receiver's link; removed at
// the end whatever happens. A signal ends the panel through _exit(), past
// every destructor, so a small helper process started here removes the
// directory as soon as this process is gone, however it went.
class PrivateDir {
 public:
  PrivateDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvanta-demo-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    path_ = pattern;
    StartJanitor();
  }
  ~PrivateDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  // Called before any thread starts. The helper leaves the terminal's session
  // (no signals from it, no output to it) and waits for the end of a pipe
  // whose writing end only this process holds.
  void StartJanitor() const {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
      setsid();
      const int null = open("/dev/null", O_RDWR);
      for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
      close(ends[1]);
      char byte;
      while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
      }
      std::error_code ec;
      fs::remove_all(path_, ec);
      _exit(0);
    }
    close(ends[0]);  // the writing end stays open until this process ends
  }

  fs::path path_;
};

int Run(const korvanta::CommandLine& line) {
  PrivateDir dir;  // 0700, from mkdtemp
  korvanta::sim::PtyServerOptions options;
  // Named after its directory: a lock file takes a link's own name, so two
  // demos must not share one.
  options.link_path = (dir.path() / dir.path().filename()).string();
  options.banner = true;  // as a receiver just switched on
  korvanta::sim::PtyServer receiver(options);
  receiver.Start();

  korvanta::PanelOptions panel = line.options;
  panel.port_path = options.link_path;
  if (!line.dir_given) panel.settings_dir = dir.path().string();
  const int status = korvanta::RunPanelOnTerminal(panel);
  receiver.Stop();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr auto kProgram = korvanta::Executable::kDemo;
  const korvanta::CommandLine line = korvanta::ParseCommandLine(kProgram, argc, argv, nullptr, "");
  const std::optional<int> answered = korvanta::AnswerWithoutRunning(line, kProgram, "", KORVANTA_VERSION);
  if (answered) return *answered;
  try {
    return Run(line);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvanta-demo: %s\n", failure.what());
    return 1;
  }
}
