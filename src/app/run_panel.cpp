#include "app/run_panel.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/desk_setup.h"
#include "panel/command_loop.h"
#include "panel/program.h"
#include "panel/panel_as_rig.h"
#include "panel/remote_sets.h"
#include "platform/signals/emergency_cleanup.h"
#include "platform/terminal/ncurses_terminal.h"
#include "platform/sockets/network_listener.h"
#include "platform/serial/line_signal_release.h"
#include "platform/files/posix_file_system.h"
#include "platform/clock/system_clock.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/serial/termios_serial_line.h"
#include "platform/serial/tracing_serial_line.h"
#include "screen/console.h"

namespace korvanta {

int RunPanelOnTerminal(const PanelOptions& options) {
  IgnoreBrokenPipe();
  std::error_code error;
  if (!std::filesystem::is_directory(options.settings_dir, error)) {
    throw std::runtime_error(options.settings_dir + ": " +
                             (error ? error.message() : std::string("not a directory")));
  }
  const DeskSetup desk(options.desk);
  std::unique_ptr<TraceFile> trace;
  if (!options.trace_path.empty()) trace = std::make_unique<TraceFile>(options.trace_path);
  // Bound before the terminal is taken: a port in use ends the start with one
  // line.
  std::unique_ptr<TcpListener> listener;
  if (options.listen) {
    listener = std::make_unique<TcpListener>(options.listen->address, options.listen->port);
  }

  // A signal that ends the run also hands the serial line back and removes
  // its lock file, once the terminal is restored.
  const EmergencyCleanupScope release_ports([](void*) { ReleaseSerialLinesForSignal(); }, nullptr);
  NcursesTerminal terminal;
  SystemClock clock;
  TermiosSerialLine device(options.lock_directory);
  std::unique_ptr<TracingSerialLine> traced;
  if (trace) traced = std::make_unique<TracingSerialLine>(device, *trace);
  SerialLine& port = traced ? static_cast<SerialLine&>(*traced) : device;
  Console console(terminal, clock);
  PosixFileSystem files;
  Program program(console, port, files, options.port_path, options.settings_dir);
  desk.AttachTo(program);
  // Other programs reach the receiver through the panel's own waits: keys,
  // the receiver's replies and timed pauses all serve the network port.
  PanelAsRig remote(program);
  std::unique_ptr<NetworkListener> network;
  if (listener) {
    network = std::make_unique<NetworkListener>(*listener, remote);
    // Sets held for a busy line go out when it has drained, from any wait.
    network->set_held_work({[&program] { return MsUntilHeldSetsDue(program); },
                            [&program] { CarryOutHeldSets(program); },
                            [&program] { return HeldSetEndsSweep(program); }});
    terminal.set_shared_wait(network.get());
    clock.set_shared_wait(network.get());
    device.set_shared_wait(network.get());
  }
  const ProgramEnd end = RunProgram(program);
  // The network port goes before the objects that point at it.
  terminal.set_shared_wait(nullptr);
  clock.set_shared_wait(nullptr);
  device.set_shared_wait(nullptr);
  terminal.Close();
  // What the panel last wrote before it ended stays readable on the normal
  // screen ("*Break*"), and an error's line goes to standard error.
  if (!end.screen_line.empty()) std::printf("%s\n", end.screen_line.c_str());
  if (!end.error_line.empty()) std::fprintf(stderr, "%s\n", end.error_line.c_str());
  return end.status;
}

}  // namespace korvanta
