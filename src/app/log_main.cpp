// korvanta-log: one reception into the logbook, filled from the receiver
// through a rigctld-protocol server (the panel's --listen port, rigctld),
// and the logbook out as ADIF or as club lines.
#include "app/logbook_command.h"

int main(int argc, char** argv) { return korvanta::LogbookMain(argc, argv); }
