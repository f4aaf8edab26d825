#pragma once
// korvanta-rec: its command line, the timers and the recording.

namespace korvanta {

// The whole program; the exit status.
int RecorderMain(int argc, char** argv);

}  // namespace korvanta
