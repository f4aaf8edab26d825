// korvanta-rec: records what the receiver hears from the sound card, on a
// trigger or on timers, and learns the rest through a rigctld-protocol
// server (a panel's --listen port, or Hamlib's rigctld).
#include "app/recorder_command.h"

int main(int argc, char** argv) { return korvanta::RecorderMain(argc, argv); }
