#pragma once
// korvanta-log: its command line, a reception noted, the exports.

namespace korvanta {

// The whole program; the exit status.
int LogbookMain(int argc, char** argv);

}  // namespace korvanta
