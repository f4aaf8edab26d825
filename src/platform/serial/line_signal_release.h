#pragma once
// What a signal that ends the program must still undo on the serial lines the
// process holds: clear exclusive use, put the line settings back and remove
// the UUCP lock file, so that the next program (or the next run) finds the
// port as it was.
//
// A signal handler gets nothing but the signal number, so the lines are kept
// in a small record of fixed size in static storage: the one process-wide
// state of the serial code. Only an opening port writes a slot (and publishes
// it last), only a closing port frees one (first, before it hands the line
// back itself); the handler only reads.
#include <termios.h>

namespace korvanta {

// Keeps `fd`, the settings to restore and the lock file path (empty: none).
// Returns the slot, or -1 when every slot is taken or the path is too long;
// then only the normal close hands the line back.
int RecordHeldLine(int fd, const termios& saved, const char* lock_file) noexcept;
void ForgetHeldLine(int slot) noexcept;

// Async-signal-safe. For every line recorded: TIOCNXCL, the saved settings
// back (TCSANOW: nothing may block here), the lock file removed. Call it from
// a handler that ends the program, before _exit(); errno is preserved. Output
// still queued is not waited for, and the descriptors are left to _exit().
void ReleaseSerialLinesForSignal() noexcept;

}  // namespace korvanta
