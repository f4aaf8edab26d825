// korvanta-mem: the panel's memories out to a CSV file (CHIRP's, or one of
// the panel's own fields) and in from one, on a settings directory.
#include "app/memory_files_command.h"

int main(int argc, char** argv) { return korvanta::MemoryFilesMain(argc, argv); }
