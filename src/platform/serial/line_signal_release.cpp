/*
 * Ties an open line's descriptor and saved settings to the process's table of emergency cleanups,
 * where the function and the record's address together name the entry.
 */
#include "platform/serial/line_signal_release.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/serial/lock/lock_file_record.h"
#include "platform/signals/emergency_cleanup.h"

namespace korvanta {
namespace {

void ReleaseRecordedLine(void* context) {
  static_cast<const HeldLineRecord*>(context)->ReleaseNow();
}

}  // namespace

bool HeldLineRecord::Record(int fd, const termios& saved) noexcept {
  // Leaves the table before the fields change, so recording again neither exposes a half-written
  // record nor registers it twice.
  Forget();
  fd_ = fd;
  saved_ = saved;
  registered_ = RegisterEmergencyCleanup(ReleaseRecordedLine, this);
  return registered_;
}

void HeldLineRecord::Forget() noexcept {
  if (registered_) UnregisterEmergencyCleanup(ReleaseRecordedLine, this);
  registered_ = false;
}

void HeldLineRecord::ReleaseNow() const noexcept {
  const int saved_errno = errno;
  ::ioctl(fd_, TIOCNXCL);
  ::tcsetattr(fd_, TCSANOW, &saved_);
  errno = saved_errno;
}

void ReleaseSerialLinesForSignal() noexcept {
  RunEmergencyCleanupsOf(ReleaseRecordedLine);
  ReleaseLockFilesForSignal();
}

}  // namespace korvanta
