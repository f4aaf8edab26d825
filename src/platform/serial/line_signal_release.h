#pragma once
// What a signal that ends the program must still undo on the serial lines the
// process holds: clear exclusive use, put the line settings back and remove
// the UUCP lock files (kept by the lock's own record, lock/lock_file_record.h,
// from the moment each is made to the moment it is removed), so that the next
// program (or the next run) finds the port as it was.
//
// A signal handler reaches nothing but static data, so each open line keeps
// a record of fixed size and registers it in the process's one table of
// emergency cleanups (signals/emergency_cleanup.h): written whole before it
// is registered, unregistered first when the line is closed, before the line
// is handed back the normal way; the handler only reads it.
#include <termios.h>

namespace korvanta {

class HeldLineRecord {
 public:
  HeldLineRecord() = default;
  ~HeldLineRecord() { Forget(); }
  // Registered by its address.
  HeldLineRecord(const HeldLineRecord&) = delete;
  HeldLineRecord& operator=(const HeldLineRecord&) = delete;

  // Keeps `fd` and the settings to restore, then registers the record.
  // False when the table is full; then only the normal close hands the line
  // back.
  bool Record(int fd, const termios& saved) noexcept;
  void Forget() noexcept;

  // Async-signal-safe: TIOCNXCL, the saved settings back (TCSANOW: nothing
  // may block here); errno is preserved.
  void ReleaseNow() const noexcept;

 private:
  int fd_ = -1;
  termios saved_{};
  bool registered_ = false;
};

// Async-signal-safe. Every recorded line's ReleaseNow, and every lock file
// made here removed. Call it from a
// handler that ends the program, before _exit(); output still queued is not
// waited for, and the descriptors are left to _exit(). The fatal-signal
// handlers reach the lines through the table of cleanups.
void ReleaseSerialLinesForSignal() noexcept;

}  // namespace korvanta
