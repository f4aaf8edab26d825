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

// With VMIN and VTIME 0 a tty read returns 0 both when nothing is waiting and
// after a hang-up; only poll() tells the two apart.
bool HungUp(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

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

std::size_t TermiosSerialPort::QueuedInKernel() const {
  int waiting = 0;
  if (fd_ < 0 || ioctl(fd_, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
  return static_cast<std::size_t>(waiting);
}

std::size_t TermiosSerialPort::BytesWaiting() {
  if (fd_ < 0) return 0;
  return received_.size() + QueuedInKernel();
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
  CheckLineErrors();
  // Bytes a wait has taken in already come first.
  std::string bytes = received_.substr(0, count);
  received_.erase(0, bytes.size());
  if (bytes.size() < count) bytes += ReadFromKernel(count - bytes.size());
  return bytes;
}

std::string TermiosSerialPort::ReadFromKernel(std::size_t count) {
  std::string bytes;
  char buffer[512];
  while (bytes.size() < count) {
    const std::size_t want = std::min(sizeof buffer, count - bytes.size());
    const ssize_t n = ::read(fd_, buffer, want);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) {
      if (HungUp(fd_)) Disconnected();
      break;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    if (Vanished(errno)) Disconnected();
    Fail(ErrorNumber::kDeviceIoError, std::strerror(errno));
  }
  return bytes;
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
  for (;;) {
    const std::size_t queued = QueuedInKernel();
    if (received_.size() + queued > count) return true;
    // Too few: take them in, so that poll() below blocks until the next byte
    // instead of reporting these again at once.
    if (queued > 0) TakeIn(queued);
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    if (fd_ < 0) {
      // Nothing can arrive on a closed channel; the wait still takes its time.
      ::poll(nullptr, 0, static_cast<int>(left));
      continue;
    }
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, 60000)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      Fail(ErrorNumber::kDeviceIoError, std::strerror(errno));
    }
    if (ready == 0) continue;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      if (BytesWaiting() > count) return true;
      Disconnected();
    }
  }
}

void TermiosSerialPort::TakeIn(std::size_t count) {
  CheckLineErrors();
  received_ += ReadFromKernel(count);
}

}  // namespace korvanta
