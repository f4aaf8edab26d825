#include "app/run_panel.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/desk_setup.h"
#include "app/port_access_setup.h"
#include "app/settings_hold.h"
#include "panel/command_loop.h"
#include "panel/remote/panel_as_rig.h"
#include "panel/program.h"
#include "platform/clock/system_clock.h"
#include "platform/files/posix_file_system.h"
#include "platform/serial/termios_serial_line.h"
#include "platform/serial/tracing_serial_line.h"
#include "platform/sockets/network_listener.h"
#include "platform/terminal/ncurses_terminal.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/wait/poller.h"
#include "screen/console.h"

namespace korvanta {
int RunPanelOnTerminal(const PanelOptions& options) {
  IgnoreBrokenPipe();
  std::error_code error;
  // A directory the user names must be there; the user's data directory is
  // made at the start, when the hold takes it.
  if (!options.make_settings_dir && !std::filesystem::is_directory(options.settings_dir, error)) {
    throw std::runtime_error(options.settings_dir + ": " +
                             (error ? error.message() : std::string("not a directory")));
  }
  const DeskSetup desk(options.desk);
  // korvanta-mem leaves a directory alone while a panel holds it; the hold
  // changes nothing for the panel itself (no file is added, nothing waits
  // unless korvanta-mem is just then writing).
  PosixFileSystem files;
  const std::unique_ptr<DirectoryLock> settings_hold =
      HoldSettingsDirectory(files, options.settings_dir, options.make_settings_dir);
  std::unique_ptr<TraceFile> trace;
  if (!options.trace_path.empty()) trace = std::make_unique<TraceFile>(options.trace_path, options.trace_max_bytes);
  // Bound before the terminal is taken: a port in use ends the start with one
  // line.
  std::unique_ptr<TcpListener> listener;
  std::unique_ptr<PortAccessSetup> access;
  if (options.listen) {
    listener = std::make_unique<TcpListener>(options.listen->address, options.listen->port);
    access = std::make_unique<PortAccessSetup>(*options.listen, options);
  }

  // The one wait: built before everything that waits, gone after it.
  Poller poller;
  NcursesTerminal terminal(poller);
  SystemClock clock(poller);
  TermiosSerialLine device(poller, options.lock_directory, TermiosSerialLine::kWriteBoundMs,
                           options.device_links);
  std::unique_ptr<TracingSerialLine> traced;
  if (trace) traced = std::make_unique<TracingSerialLine>(device, *trace);
  SerialLine& line = traced ? static_cast<SerialLine&>(*traced) : device;
  // Paints before every wait of the poller.
  Console console(terminal, clock);
  Program program(console, line, files, options.port_path, options.settings_dir);
  program.make_settings_dir = options.make_settings_dir;
  program.watch_receiver = options.watch_receiver;
  desk.AttachTo(program);
  // Other programs reach the receiver through the panel's one wait: keys, the
  // receiver's replies and timed pauses all serve the network port.
  PanelAsRig remote(program);
  std::unique_ptr<NetworkListener> network;
  Poller::Handle held_sets;
  if (listener) {
    network = std::make_unique<NetworkListener>(
        poller, *listener, remote,
        NetworkListener::Rules{static_cast<std::size_t>(options.access.max_clients), NetworkListener::kIdleMs,
                               &access->access()});
    program.remote.access = &access->access();
    program.remote.show_clients = options.access.show_clients;
    // Sets held for a busy line go out when it has drained, from any wait.
    held_sets = poller.AddWork(remote);
  }
  const ProgramEnd end = RunProgram(program);
  terminal.Close();
  // What the panel last wrote before it ended stays readable on the normal
  // screen ("*Break*"), and an error's line goes to standard error.
  if (!end.screen_line.empty()) std::printf("%s\n", end.screen_line.c_str());
  if (!end.error_line.empty()) std::fprintf(stderr, "%s\n", end.error_line.c_str());
  // Told once the terminal is the operator's again.
  for (const std::string& notice : device.lock_notices()) std::fprintf(stderr, "korvanta: %s\n", notice.c_str());
  if (access) access->TellKept();
  return end.status;
}

}  // namespace korvanta
