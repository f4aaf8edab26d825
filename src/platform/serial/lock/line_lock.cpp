#include "platform/serial/lock/line_lock.h"

#include <sys/file.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

#include "base/run_time_error.h"
#include "platform/serial/lock/lock_file_record.h"
#include "platform/serial/serial_errors.h"
#include "platform/serial/tty_calls.h"

namespace korvanta {

// A lock naming this process is a leftover unless one of its own ports
// holds it now.
LineLock::LineLock(std::string lock_directory, std::string links_directory)
    : file_(std::move(lock_directory), [](const std::string& path) { return LockFileHeldHere(path); },
            std::move(links_directory)) {}

void LineLock::TakeName(const std::string& path) {
  const LockRefusal refusal = file_.Take(path);
  if (refusal.holder > 0) throw RunTimeError(ErrorNumber::kDeviceUnavailable, InUseText(path, refusal.holder));
  if (!refusal.not_a_lock.empty()) {
    throw RunTimeError(ErrorNumber::kDeviceUnavailable,
                       refusal.not_a_lock + ", not a lock file: remove it to use " + path);
  }
}

void LineLock::TakeDescriptor(int fd, const std::string& path) {
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  // A program that only flocks (and writes no lock file) is not known by PID.
  if (locked != 0 && errno == EWOULDBLOCK) {
    throw RunTimeError(ErrorNumber::kDeviceUnavailable, InUseText(path, 0));
  }
  // Where the file system keeps no such locks (ENOLCK), the others still hold.
  if (::ioctl(fd, TIOCEXCL) != 0 && !Unsupported(errno)) {
    const int error = errno;
    ::flock(fd, LOCK_UN);
    throw RunTimeError(ErrorNumber::kDeviceIoError, OpenFailureText(path, error));
  }
}

int LineLock::ReleaseDescriptor(int fd) {
  // Without TIOCNXCL the flag stays on the tty while any other descriptor
  // holds it open (a pty's other side does), and an ordinary user's next
  // open of the same line fails with EBUSY.
  int error = 0;
  if (::ioctl(fd, TIOCNXCL) != 0 && !Unsupported(errno) && !LineGone(errno)) error = errno;
  if (::flock(fd, LOCK_UN) != 0 && error == 0 && errno != ENOLCK) error = errno;
  return error;
}

}  // namespace korvanta
