// korvanta-demo: the panel against the simulated receiver, which runs in a
// thread of this process on a pseudo-terminal. The panel code is the very
// same as the real program's; only the port path differs.
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "console/command_loop.h"
#include "console/console.h"
#include "console/program.h"
#include "platform/ncurses_terminal.h"
#include "platform/system_clock.h"
#include "platform/termios_serial_port.h"
#include "pty_server.h"

namespace {

namespace fs = std::filesystem;

// A directory only this user can enter, for the receiver's link; removed at
// the end whatever happens.
class PrivateDir {
 public:
  PrivateDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvanta-demo-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    path_ = pattern;
  }
  ~PrivateDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

int Run() {
  PrivateDir dir;
  korvanta::sim::PtyServerOptions options;
  options.link_path = (dir.path() / "korvanta-serial").string();
  options.banner = true;  // as a receiver just switched on
  korvanta::sim::PtyServer receiver(options);
  receiver.Start();

  korvanta::ProgramEnd end;
  {
    korvanta::NcursesTerminal terminal;
    korvanta::SystemClock clock;
    korvanta::TermiosSerialPort port;
    korvanta::Console console(terminal, clock);
    korvanta::Program program(console, port, options.link_path);
    end = korvanta::RunProgram(program);
    terminal.Close();
  }
  receiver.Stop();
  if (!end.error_line.empty()) std::fprintf(stderr, "%s\n", end.error_line.c_str());
  return end.status;
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvanta-demo: %s\n", failure.what());
    return 1;
  }
}
