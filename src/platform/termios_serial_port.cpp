#include "platform/termios_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/run_time_error.h"
#include "platform/serial_line_setup.h"

namespace korvanta {
namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool Vanished(int error) { return error == EIO || error == ENXIO || error == ENODEV; }

}  // namespace

void TermiosSerialPort::Fail(ErrorNumber number, const std::string& reason) const {
  throw RunTimeError(number, path_ + ": " + reason);
}

void TermiosSerialPort::Disconnected() const { Fail(ErrorNumber::kDeviceIoError, "device disconnected"); }

void TermiosSerialPort::Open(const std::string& path) {
  Close();
  path_ = path;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    Fail(OpenErrorNumber(error), std::strerror(error));
  }
  int error = 0;
  if (ioctl(fd, TIOCEXCL) != 0 && !Unsupported(errno)) error = errno;
  if (error == 0) error = ConfigureRawLine(fd);
  // Opening raised both modem lines; the receiver wants RTS down.
  if (error == 0) error = SetModemLines(fd, TIOCM_DTR, true);
  if (error == 0) error = SetModemLines(fd, TIOCM_RTS, false);
  if (error != 0) {
    ::close(fd);
    Fail(error == EBUSY ? ErrorNumber::kDeviceUnavailable : ErrorNumber::kDeviceIoError, std::strerror(error));
  }
  fd_ = fd;
  counts_ = LineCounts{};
  counters_supported_ = ReadLineCounts(fd_, counts_);
}

void TermiosSerialPort::Close() {
  if (fd_ < 0) return;
  // Let queued output go out. Never flush output: on a pseudo-terminal that
  // throws away bytes the other side has not read yet.
  while (tcdrain(fd_) != 0 && errno == EINTR) {
  }
  SetModemLines(fd_, TIOCM_DTR, false);
  ::close(fd_);
  fd_ = -1;
  received_.clear();
}

std::size_t TermiosSerialPort::BytesWaiting() {
  if (fd_ < 0) return 0;
  // Bytes a wait has just taken in answer at once; the line is looked at
  // again once they have been read, and every wait looks at it first.
  if (!received_.empty()) return received_.size();
  try {
    TakeIn();
  } catch (const RunTimeError&) {
    // A vanished device shows at the next read or wait.
  }
  return received_.size();
}

void TermiosSerialPort::CheckLineErrors() {
  if (!counters_supported_) return;
  LineCounts now;
  if (!ReadLineCounts(fd_, now)) return;
  const std::string error = LineErrorBetween(counts_, now);
  counts_ = now;
  if (!error.empty()) Fail(ErrorNumber::kDeviceIoError, error);
}

std::string TermiosSerialPort::Read(std::size_t count) {
  if (fd_ < 0 || count == 0) return {};
  if (received_.size() < count) TakeIn();
  CheckLineErrors();
  std::string bytes = received_.substr(0, count);
  received_.erase(0, bytes.size());
  return bytes;
}

void TermiosSerialPort::TakeIn() {
  // One read takes whatever the line holds: with VMIN 1 and O_NONBLOCK an
  // empty line is EAGAIN, and end of file means the device hung up.
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      received_.append(buffer, static_cast<std::size_t>(n));
      if (static_cast<std::size_t>(n) < sizeof buffer) return;
      continue;
    }
    if (n == 0) Disconnected();
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    if (Vanished(errno)) Disconnected();
    Fail(ErrorNumber::kDeviceIoError, std::strerror(errno));
  }
}

void TermiosSerialPort::Write(std::string_view bytes) {
  if (fd_ < 0) Fail(ErrorNumber::kDeviceIoError, "channel not open");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (Vanished(errno)) Disconnected();
      Fail(ErrorNumber::kDeviceIoError, std::strerror(errno));
    }
    // The output queue is full: wait, bounded, for room.
    pollfd p{fd_, POLLOUT, 0};
    const int ready = ::poll(&p, 1, kWriteBoundMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) Fail(ErrorNumber::kDeviceTimeout, "write timed out");
    if (ready < 0) Fail(ErrorNumber::kDeviceIoError, std::strerror(errno));
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) Disconnected();
  }
}

bool TermiosSerialPort::WaitForBytes(std::size_t count, std::int64_t timeout_ms) {
  const std::int64_t deadline = NowMs() + std::max<std::int64_t>(timeout_ms, 0);
  if (received_.size() > count) return true;
  for (;;) {
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    if (fd_ < 0) {
      // Nothing can arrive on a closed channel; the wait still takes its time.
      ::poll(nullptr, 0, static_cast<int>(left));
      continue;
    }
    // Bytes taken in are not on the line any more, so poll() blocks until a
    // new one comes (or returns at once for one already there); a hang-up
    // shows in the read.
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, 60000)));
    if (ready < 0 && errno != EINTR) Fail(ErrorNumber::kDeviceIoError, std::strerror(errno));
    if (ready == 0) continue;
    TakeIn();
    if (received_.size() > count) return true;
  }
}

}  // namespace korvanta
