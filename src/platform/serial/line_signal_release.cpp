/*
 * Puts a held serial line back from a signal handler, using only what was copied beforehand.
 * Record copies the descriptor, settings and lock paths, then registers the object's address with
 * ReleaseRecordedLine. That same function pointer later selects these entries for release and for
 * the lock file query.
 */
#include "platform/serial/line_signal_release.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/signals/emergency_cleanup.h"

namespace korvanta {
namespace {

void ReleaseRecordedLine(void* context) {
  static_cast<const HeldLineRecord*>(context)->ReleaseNow();
}

bool RecordHolds(const void* context, const void* path) {
  return static_cast<const HeldLineRecord*>(context)->HoldsLockFile(
      *static_cast<const std::string*>(path));
}

}  // namespace

bool HeldLineRecord::Record(int fd, const termios& saved,
                            const std::vector<std::string>& lock_files) noexcept {
  // Leaves the table first, so a handler never reads the fields while they are being overwritten.
  Forget();
  if (lock_files.size() > kLockFilesPerLine) return false;
  for (const std::string& path : lock_files) {
    // The terminator needs a byte too: PATH_MAX - 1 characters is the longest path that fits.
    if (path.size() >= PATH_MAX) return false;
  }
  fd_ = fd;
  saved_ = saved;
  // Given one path, slot 1 becomes empty, so a path from an earlier call is not unlinked.
  for (std::size_t i = 0; i < kLockFilesPerLine; ++i) {
    const std::string empty;
    const std::string& path = i < lock_files.size() ? lock_files[i] : empty;
    std::memcpy(lock_files_[i], path.c_str(), path.size() + 1);
  }
  registered_ = RegisterEmergencyCleanup(ReleaseRecordedLine, this);
  return registered_;
}

void HeldLineRecord::Forget() noexcept {
  if (registered_) UnregisterEmergencyCleanup(ReleaseRecordedLine, this);
  registered_ = false;
}

void HeldLineRecord::ReleaseNow() const noexcept {
  // The interrupted code may be just about to read errno.
  const int saved_errno = errno;
  ::ioctl(fd_, TIOCNXCL);
  ::tcsetattr(fd_, TCSANOW, &saved_);
  for (const char* lock_file : lock_files_) {
    if (lock_file[0] != '\0') ::unlink(lock_file);
  }
  errno = saved_errno;
}

bool HeldLineRecord::HoldsLockFile(const std::string& path) const noexcept {
  for (const char* held : lock_files_) {
    if (held[0] != '\0' && path == held) return true;
  }
  return false;
}

bool LockFileHeldHere(const std::string& path) noexcept {
  return AnyEmergencyCleanupOf(ReleaseRecordedLine, RecordHolds, &path);
}

void ReleaseSerialLinesForSignal() noexcept { RunEmergencyCleanupsOf(ReleaseRecordedLine); }

}  // namespace korvanta
