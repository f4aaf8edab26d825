// The program entry: the real terminal, clock and serial port, then the panel.
#include <cstdio>
#include <exception>

#include "platform/run_panel.h"

int main() {
  // Whatever escapes the panel still leaves the terminal restored (the
  // terminal's destructor has run by now) and one line on standard error.
  try {
    return korvanta::RunPanelOnTerminal(KORVANTA_SERIAL_PORT);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvanta: %s\n", failure.what());
    return 1;
  }
}
