#pragma once
// The UUCP lock file that serial programs on Linux (minicom, picocom, cu,
// other panels) agree on: LCK..NAME in the lock directory, holding the PID
// of the owner as ten characters, right-aligned, and a newline.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace korvanta {

// The lock file's name for a device path with its symlinks resolved: the
// part below /dev with every "/" as "_" ("/dev/ttyUSB0" gives
// "LCK..ttyUSB0", "/dev/pts/3" gives "LCK..pts_3"); the last component for a
// device outside /dev.
std::string LockFileName(std::string_view device);
// "      1234\n" for pid 1234.
std::string LockFileText(pid_t pid);
// The PID a lock file holds (leading blanks, digits, a newline may follow);
// 0 when the text holds none.
pid_t LockHolder(std::string_view text);

class UucpLockFile {
 public:
  explicit UucpLockFile(std::string directory) : directory_(std::move(directory)) {}
  ~UucpLockFile() { Release(); }
  UucpLockFile(const UucpLockFile&) = delete;
  UucpLockFile& operator=(const UucpLockFile&) = delete;

  // Takes the lock for `device` (as the operator named it). Returns the PID
  // of a live holder, without taking anything; 0 otherwise. A stale lock
  // (HolderAlive says which) is removed first. When the directory is missing
  // or not writable, or the device cannot be resolved, nothing is taken and
  // 0 is returned: the lock file is a courtesy to other programs, the
  // descriptor locks still hold.
  pid_t Take(const std::string& device);
  // Removes the file if this object made it; returns 0 or the unlink errno.
  int Release();
  // The full path of the lock file held; empty when none is.
  const std::string& held() const { return held_; }

 private:
  bool Create(const std::string& path);
  std::string directory_;
  std::string held_;
};

}  // namespace korvanta
