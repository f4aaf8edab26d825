#pragma once
// korvanta-mem: its command line, the export and the import.

namespace korvanta {

// The whole program; the exit status.
int MemoryFilesMain(int argc, char** argv);

}  // namespace korvanta
