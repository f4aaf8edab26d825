#include "platform/serial/termios_serial_line.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/run_time_error.h"
#include "platform/serial/line_signal_release.h"
#include "platform/serial/tty_calls.h"
#include "platform/wait/poller.h"

namespace korvanta {

void TermiosSerialLine::Fail(ErrorNumber number, const std::string& text) const {
  throw RunTimeError(number, text);
}

void TermiosSerialLine::Disconnected() const {
  Fail(ErrorNumber::kDeviceIoError, path_ + ": device disconnected");
}

void TermiosSerialLine::Open(const std::string& path) {
  Close();
  path_ = path;
  line_ = OpenOwnedLine(path, lock_);
  output_stuck_ = false;
  counts_ = LineCounts{};
  counters_supported_ = ReadLineCounts(line_.fd, counts_);
  held_.Record(line_.fd, line_.saved);
  // Told only while the line itself waits (WaitForBytes asks), which then
  // takes the bytes in.
  source_ = poller_.Add(line_.fd, 0, [this](short) { readable_ = true; });
}

void TermiosSerialLine::Close() {
  if (line_.fd < 0) return;
  // A signal handler must not touch a line that is being handed back; the
  // lock files stay in their own record until they are removed.
  held_.Forget();
  source_.Reset();
  close_trouble_ = CloseOwnedLine(line_, lock_, output_stuck_);
  line_.fd = -1;
  output_stuck_ = false;
  received_.clear();
}

std::size_t TermiosSerialLine::BytesWaiting() {
  if (line_.fd < 0) return 0;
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

void TermiosSerialLine::CheckLineErrors() {
  if (!counters_supported_) return;
  LineCounts now;
  if (!ReadLineCounts(line_.fd, now)) return;
  const std::string error = LineErrorBetween(counts_, now);
  counts_ = now;
  if (!error.empty()) Fail(ErrorNumber::kDeviceIoError, path_ + ": " + error);
}

std::string TermiosSerialLine::Read(std::size_t count) {
  if (line_.fd < 0 || count == 0) return {};
  if (received_.size() < count) TakeIn();
  CheckLineErrors();
  std::string bytes = received_.substr(0, count);
  received_.erase(0, bytes.size());
  return bytes;
}

void TermiosSerialLine::TakeIn() {
  // One read takes whatever the line holds: with VMIN 1 and O_NONBLOCK an
  // empty line is EAGAIN, and end of file means the device hung up.
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(line_.fd, buffer, sizeof buffer);
    if (n > 0) {
      received_.append(buffer, static_cast<std::size_t>(n));
      if (static_cast<std::size_t>(n) < sizeof buffer) return;
      continue;
    }
    if (n == 0) Disconnected();
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    if (LineGone(errno)) Disconnected();
    Fail(ErrorNumber::kDeviceIoError, path_ + ": " + std::strerror(errno));
  }
}

void TermiosSerialLine::Write(std::string_view bytes) {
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
      output_stuck_ = true;
      Fail(ErrorNumber::kDeviceTimeout, path_ + ": write timed out: the line takes no more bytes");
    }
    if (ready < 0) Fail(ErrorNumber::kDeviceIoError, path_ + ": " + std::strerror(errno));
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) Disconnected();
  }
}

std::size_t TermiosSerialLine::OutputQueued() {
  if (line_.fd < 0) return 0;
  int queued = 0;
  if (::ioctl(line_.fd, TIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}

bool TermiosSerialLine::WaitForBytes(std::size_t count, std::int64_t timeout_ms) {
  if (received_.size() > count) return true;
  // Bytes taken in are not on the line any more, so each round's poll blocks
  // until a new one comes (or returns at once for one already there); a
  // hang-up shows in the read. Every other source is served meanwhile, and
  // one of them may close the line (a network set that finds it gone):
  // nothing can arrive on a closed channel, and the wait still takes its
  // time.
  return poller_.WaitUntil([&] { return received_.size() > count; }, std::max<std::int64_t>(timeout_ms, 0),
                           [&](std::int64_t left) {
                             readable_ = false;
                             bool polled = false;
                             {
                               const PollInterest reading(source_, POLLIN);
                               polled = poller_.WaitOnce(std::min<std::int64_t>(left, 60000));
                             }
                             if (!polled) Fail(ErrorNumber::kDeviceIoError, path_ + ": " + std::strerror(errno));
                             if (readable_ && line_.fd >= 0) TakeIn();
                           });
}

}  // namespace korvanta
