// korvanta-scan: a band scan through a rigctld-protocol server (a panel's
// --listen port, or Hamlib's rigctld), drawn as a plot in the terminal.
#include "app/band_scan_command.h"
#include "app/memory_scan_command.h"

int main(int argc, char** argv) {
  if (korvanta::AsksForMemoryScan(argc, argv)) return korvanta::MemoryScanMain(argc, argv);
  return korvanta::BandScanMain(argc, argv);
}
