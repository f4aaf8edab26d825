#pragma once
// The handlers for the signals that would end the program: the terminal is
// put back (its saved settings, and the bytes that leave the alternate screen
// and show the cursor), the emergency cleanups run, then the process ends.
//   - Signals that end a process by default (SIGTERM, SIGHUP, SIGINT,
//     SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, the profiling and real-time
//     signals, ...): exit status 128 + the signal, as a shell reports it.
//   - Crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS,
//     SIGXCPU, SIGXFSZ): raised again with the action there was before
//     (the default one, so a core dump shows the crash; under a sanitizer its
//     report). They run on an alternate stack, so a stack overflow is caught.
// SIGTRAP is left alone: it belongs to the debugger.
#include <string>
#include <termios.h>

namespace korvanta {

// Copies what the handlers need, then installs them. Once per process at a
// time; RemoveFatalSignalHandlers() puts the previous actions back.
void InstallFatalSignalHandlers(int fd, const termios& saved, const std::string& restore);
void RemoveFatalSignalHandlers();

}  // namespace korvanta
