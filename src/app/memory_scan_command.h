#pragma once
// korvanta-scan --memories: the memory scan's command line, its run and
// what it prints.

namespace korvanta {

// Whether the command line asks for a memory scan (--memories anywhere).
bool AsksForMemoryScan(int argc, char** argv);

// The whole memory scan; the exit status.
int MemoryScanMain(int argc, char** argv);

}  // namespace korvanta
