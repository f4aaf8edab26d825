/*
 * Moves bytes over a serial line whose opening, locking and restoring are left to helper
 * functions, and turns failures into RunTimeError. The descriptor in line_ decides everything:
 * below 0 the port is closed, reads give nothing, waits just run out and writes fail. Received
 * bytes stay in the kernel's queue until Read takes them; BytesWaiting only asks for their number,
 * and WaitForBytes builds on it.
 */
#include "platform/termios_serial_port.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/run_time_error.h"
#include "platform/port_signal_release.h"
#include "platform/serial_line_setup.h"

namespace korvanta {
namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// With VMIN and VTIME 0 a tty read returns 0 both when nothing is waiting and
// after a hang-up; only poll() tells the two apart.
bool HungUp(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// A nap while part of an answer is in: poll() would report the waiting bytes
// at once again, so the rest is given time to arrive (a byte takes 8.3 ms).
constexpr std::int64_t kPartialNapMs = 4;

}  // namespace

void TermiosSerialPort::Fail(ErrorNumber number, const std::string& text) const {
  throw RunTimeError(number, text);
}

void TermiosSerialPort::Disconnected() const {
  Fail(ErrorNumber::kDeviceIoError, path_ + ": device disconnected");
}

// The old line is closed first. The error counters are read once here as the baseline, so errors
// from before the opening are not reported. The line is recorded for the signal handler last, when
// its descriptor and saved settings are both filled in.
void TermiosSerialPort::Open(const std::string& path) {
  Close();
  path_ = path;
  line_ = OpenOwnedLine(path, lock_);
  output_stuck_ = false;
  counts_ = LineCounts{};
  counters_supported_ = ReadLineCounts(line_.fd, counts_);
  signal_slot_ = RecordHeldLine(line_.fd, line_.saved, lock_.lock_file().c_str());
}

void TermiosSerialPort::Close() {
  if (line_.fd < 0) return;
  // A signal handler must not touch a line that is being handed back.
  ForgetHeldLine(signal_slot_);
  signal_slot_ = -1;
  close_trouble_ = CloseOwnedLine(line_, lock_, output_stuck_);
  line_.fd = -1;
  output_stuck_ = false;
}

std::size_t TermiosSerialPort::BytesWaiting() {
  if (line_.fd < 0) return 0;
  int waiting = 0;
  // A failed query counts as nothing waiting; WaitForBytes learns of a lost line from poll()
  // instead.
  if (ioctl(line_.fd, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
  return static_cast<std::size_t>(waiting);
}

void TermiosSerialPort::CheckLineErrors() {
  if (!counters_supported_) return;
  LineCounts now;
  if (!ReadLineCounts(line_.fd, now)) return;
  const std::string error = LineErrorBetween(counts_, now);
  // The baseline moves before the throw, so one error is reported once and the next Read can go
  // on.
  counts_ = now;
  if (!error.empty()) Fail(ErrorNumber::kDeviceIoError, path_ + ": " + error);
}

// Returns what is there, up to `count`, without waiting for the rest. Line errors are checked
// first, so when that check throws, the bytes are still in the queue.
std::string TermiosSerialPort::Read(std::size_t count) {
  if (line_.fd < 0 || count == 0) return {};
  CheckLineErrors();
  std::string bytes;
  char buffer[512];
  while (bytes.size() < count) {
    const std::size_t want = std::min(sizeof buffer, count - bytes.size());
    const ssize_t n = ::read(line_.fd, buffer, want);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) {
      if (HungUp(line_.fd)) Disconnected();
      break;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    if (LineGone(errno)) Disconnected();
    Fail(ErrorNumber::kDeviceIoError, path_ + ": " + std::strerror(errno));
  }
  return bytes;
}

// The time limit applies to each wait for room, not to the whole call: any progress starts it
// afresh. When this throws, the first `done` bytes have already been handed to the line.
void TermiosSerialPort::Write(std::string_view bytes) {
  if (line_.fd < 0) Fail(ErrorNumber::kDeviceIoError, path_ + ": channel not open");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(line_.fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (LineGone(errno)) Disconnected();
      Fail(ErrorNumber::kDeviceIoError, path_ + ": " + std::strerror(errno));
    }
    // The output queue is full: wait, bounded, for room.
    pollfd p{line_.fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, write_bound_ms_);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      // Remembered for Close, which passes it on to CloseOwnedLine.
      output_stuck_ = true;
      Fail(ErrorNumber::kDeviceTimeout, path_ + ": write timed out: the line takes no more bytes");
    }
    if (ready < 0) Fail(ErrorNumber::kDeviceIoError, path_ + ": " + std::strerror(errno));
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) Disconnected();
  }
}

// True only when more than `count` bytes are waiting: with 0 one byte is enough, with 7 it takes
// 8. A negative time-out counts as 0, and the queue is still looked at once.
bool TermiosSerialPort::WaitForBytes(std::size_t count, std::int64_t timeout_ms) {
  const std::int64_t deadline = NowMs() + std::max<std::int64_t>(timeout_ms, 0);
  for (;;) {
    if (BytesWaiting() > count) return true;
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    if (line_.fd < 0) {
      // Nothing can arrive on a closed channel; the wait still takes its time.
      ::poll(nullptr, 0, static_cast<int>(left));
      continue;
    }
    pollfd p{line_.fd, POLLIN, 0};
    // Long waits are cut into slices that fit an int: 150000 ms becomes 60000, 60000 and 30000,
    // with the deadline checked between them.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, 60000)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      Fail(ErrorNumber::kDeviceIoError, path_ + ": " + std::strerror(errno));
    }
    if (ready == 0) continue;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      // Bytes that came in before the hang-up still satisfy the wait.
      if (BytesWaiting() > count) return true;
      Disconnected();
    }
    if (BytesWaiting() <= count) ::poll(nullptr, 0, static_cast<int>(std::min(left, kPartialNapMs)));
  }
}

}  // namespace korvanta
