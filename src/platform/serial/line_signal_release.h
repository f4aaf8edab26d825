#pragma once
// What a signal that ends the program must still undo on the serial lines the
// process holds: clear exclusive use, put the line settings back and remove
// the UUCP lock files, so that the next program (or the next run) finds the
// port as it was.
//
// A signal handler reaches nothing but static data, so each open line keeps
// a record of fixed size and registers it in the process's one table of
// emergency cleanups (signals/emergency_cleanup.h): written whole before it
// is registered, unregistered first when the line is closed, before the line
// is handed back the normal way; the handler only reads it.
#include <termios.h>

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace korvanta {

inline constexpr std::size_t kLockFilesPerLine = 2;

class HeldLineRecord {
 public:
  HeldLineRecord() = default;
  ~HeldLineRecord() { Forget(); }
  // Registered by its address.
  HeldLineRecord(const HeldLineRecord&) = delete;
  HeldLineRecord& operator=(const HeldLineRecord&) = delete;

  // Keeps `fd`, the settings to restore and the lock file paths (at most
  // kLockFilesPerLine), then registers the record. False when the table is
  // full or a path too long; then only the normal close hands the line back.
  bool Record(int fd, const termios& saved, const std::vector<std::string>& lock_files) noexcept;
  void Forget() noexcept;

  // Async-signal-safe: TIOCNXCL, the saved settings back (TCSANOW: nothing
  // may block here), the lock files removed; errno is preserved.
  void ReleaseNow() const noexcept;
  bool HoldsLockFile(const std::string& path) const noexcept;

 private:
  int fd_ = -1;
  termios saved_{};
  char lock_files_[kLockFilesPerLine][PATH_MAX] = {};
  bool registered_ = false;
};

// Whether a line recorded here holds the lock file at `path`.
bool LockFileHeldHere(const std::string& path) noexcept;

// Async-signal-safe. Every recorded line's ReleaseNow. Call it from a
// handler that ends the program, before _exit(); output still queued is not
// waited for, and the descriptors are left to _exit(). The fatal-signal
// handlers reach the lines through the table of cleanups.
void ReleaseSerialLinesForSignal() noexcept;

}  // namespace korvanta
