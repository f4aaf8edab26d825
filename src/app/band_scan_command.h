#pragma once
// korvanta-scan without --memories: the band scan's command line, its run and
// what it draws and writes.

namespace korvanta {

// The whole program; the exit status.
int BandScanMain(int argc, char** argv);

}  // namespace korvanta
