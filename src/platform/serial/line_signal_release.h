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

#include <cstddef>
#include <string>
#include <vector>

namespace korvanta {

// Keeps `fd`, the settings to restore and the lock file paths (at most
// kLockFilesPerLine; none when there are none). Returns the slot, or -1 when
// every slot is taken or a path is too long; then only the normal close
// hands the line back.
inline constexpr std::size_t kLockFilesPerLine = 2;
int RecordHeldLine(int fd, const termios& saved, const std::vector<std::string>& lock_files) noexcept;
// Whether a line recorded here holds the lock file at `path`.
bool LockFileHeldHere(const std::string& path) noexcept;
void ForgetHeldLine(int slot) noexcept;

// Async-signal-safe. For every line recorded: TIOCNXCL, the saved settings
// back (TCSANOW: nothing may block here), the lock file removed. Call it from
// a handler that ends the program, before _exit(); errno is preserved. Output
// still queued is not waited for, and the descriptors are left to _exit().
void ReleaseSerialLinesForSignal() noexcept;

}  // namespace korvanta
