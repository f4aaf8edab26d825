#include "platform/serial/owned_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/run_time_error.h"
#include "platform/serial/serial_errors.h"
#include "platform/serial/tty_calls.h"

namespace korvanta {
namespace {

[[noreturn]] void Fail(ErrorNumber number, const std::string& text) { throw RunTimeError(number, text); }

OwnedLine SetUp(int fd, const std::string& path, LineLock& lock) {
  OwnedLine line{fd, {}};
  if (tcgetattr(fd, &line.saved) != 0) Fail(ErrorNumber::kDeviceIoError, OpenFailureText(path, errno));
  lock.TakeDescriptor(fd, path);
  int error = ConfigureRawLine(fd);
  // Opening raised both modem lines; the receiver wants RTS down.
  if (error == 0) error = SetModemLines(fd, TIOCM_DTR, true);
  if (error == 0) error = SetModemLines(fd, TIOCM_RTS, false);
  // A line starts empty, as a port just opened does: bytes that waited from
  // before (the answer to the last program's last question) would be read
  // as the answer to the first of ours. Input only; output is never flushed.
  if (error == 0 && tcflush(fd, TCIFLUSH) != 0 && !Unsupported(errno)) error = errno;
  if (error != 0) {
    HandBackLine(fd, line.saved, false);  // best effort: the open has failed already
    lock.ReleaseDescriptor(fd);
    Fail(ErrorNumber::kDeviceIoError, OpenFailureText(path, error));
  }
  return line;
}

}  // namespace

OwnedLine OpenOwnedLine(const std::string& path, LineLock& lock) {
  // The lock file first, as other serial programs do: a holder is named by
  // its PID before the device is touched.
  lock.TakeName(path);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    lock.ReleaseName();
    // EBUSY: another program holds the line for exclusive use.
    Fail(OpenErrorNumber(error), error == EBUSY ? InUseText(path, 0) : OpenFailureText(path, error));
  }
  try {
    return SetUp(fd, path, lock);
  } catch (const RunTimeError&) {
    ::close(fd);
    lock.ReleaseName();
    throw;
  }
}

std::string CloseOwnedLine(const OwnedLine& line, LineLock& lock, bool output_stuck) {
  std::string trouble = HandBackLine(line.fd, line.saved, output_stuck);
  auto note = [&](int error, const char* what) {
    if (error != 0 && trouble.empty()) trouble = std::string(what) + ": " + std::strerror(error);
  };
  note(lock.ReleaseDescriptor(line.fd), "releasing the port");
  // Not retried on EINTR: Linux has freed the descriptor by then.
  note(::close(line.fd) == 0 || LineGone(errno) ? 0 : errno, "closing the port");
  // Last: nobody may take the port by its lock file while it is still open.
  note(lock.ReleaseName(), "removing the lock file");
  return trouble;
}

}  // namespace korvanta
