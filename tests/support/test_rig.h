#pragma once
// The whole program in-process: a scripted terminal on a fake clock, the
// simulated receiver behind an in-process port, a temporary directory for the
// settings file.
#include <memory>
#include <string>

#include "screen/console.h"
#include "panel/program.h"
#include "platform/files/posix_file_system.h"
#include "fake_clock.h"
#include "in_process_port.h"
#include "scripted_terminal.h"
#include "temp_dir.h"

namespace korvanta::testing {

struct TestRig {
  explicit TestRig(sim::DeviceOptions options = {})
      : port(clock, std::move(options)), program(console, port, files, "sim-port", dir.path().string()) {}

  // The default set-up in the live settings and VFO A, the channel open: a
  // program as start-up leaves it without a settings file or a receiver.
  void UseDefaults();

  // Rows as text, for assertions; row is 1-based, 80 characters.
  std::string Row(int row) const { return console.screen().RowText(row); }
  // The row with trailing blanks removed.
  std::string Trimmed(int row) const;

  FakeClock clock;
  ScriptedTerminal terminal{clock};
  Console console{terminal, clock};
  TempDir dir;
  PosixFileSystem files;
  sim::InProcessPort port;
  Program program;
};

// Bytes as "4E 5C 80 0D" for readable failures.
std::string Hex(const std::string& bytes);

}  // namespace korvanta::testing
