// The server's thread: waits in poll() for the panel's bytes, a control
// request or the next byte due on the line, whichever comes first.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "pty_server.h"

namespace korvanta::sim {

// Each pass waits, handles requests, reads the panel's bytes, reopens the line if its return time
// has come, and finally delivers what is due. It ends on a stop request or when poll fails for a
// reason other than a signal.
void PtyServer::Run() {
  for (;;) {
    pollfd fds[2] = {{wake_[0], POLLIN, 0}, {master_, POLLIN, 0}};
    nfds_t count = 1;
    if (master_ >= 0) {
      // Asked for only while bytes are held back; a writable pty would otherwise end every poll at
      // once.
      if (!unsent_.empty()) fds[1].events |= POLLOUT;
      count = 2;
    }
    const int ready = poll(fds, count, PollTimeoutMs());
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      char drain[64];
      // Empties the pipe, so several wake-ups cost one pass.
      while (read(wake_[0], drain, sizeof drain) > 0) {
      }
      if (!HandleRequests()) return;
    }
    // The requests just handled may have closed the line, so master_ is tested again.
    if (ready > 0 && count == 2 && master_ >= 0) {
      if (fds[1].revents & POLLIN) {
        ReadMaster();
      } else if (fds[1].revents & (POLLHUP | POLLERR)) {
        // Not expected while the server holds a slave descriptor; a short
        // nap keeps such a state from spinning.
        poll(nullptr, 0, 10);
      }
    }
    if (return_at_ && LineClock::now() >= *return_at_) {
      return_at_.reset();
      OpenLine();
    }
    DeliverDue();
  }
}

bool PtyServer::HandleRequests() {
  std::deque<Posted> requests;
  {
    std::lock_guard lock(mu_);
    // Taking the whole queue keeps the lock short and lets the line be closed and opened without
    // it. Requests posted meanwhile wait for the next pass.
    requests.swap(requests_);
  }
  for (const Posted& posted : requests) {
    switch (posted.request) {
      case Request::kStop:
        return false;
      case Request::kHangUp:
        CloseLine();
        // A new hang-up cancels an earlier planned return; with a negative delay the line stays
        // down until a reconnect request.
        return_at_.reset();
        if (posted.return_after_ms >= 0)
          return_at_ = LineClock::now() + std::chrono::milliseconds(posted.return_after_ms);
        break;
      case Request::kReconnect:
        CloseLine();
        return_at_.reset();
        OpenLine();
        break;
    }
  }
  return true;
}

void PtyServer::ReadMaster() {
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return;
  const std::string bytes(buffer, static_cast<std::size_t>(n));
  Log("in", bytes);
  in_.Push(bytes, LineClock::now());
}

// Feeds the device the bytes that have arrived, logs a changed tuning, and sends on whatever is
// due.
void PtyServer::DeliverDue() {
  const auto now = LineClock::now();
  const std::string arrived = in_.TakeDue(now);
  {
    std::lock_guard lock(mu_);
    std::string answer = arrived.empty() ? std::string() : device_.Feed(arrived);
    const DeviceState& state = device_.state();
    if (state.tuned && (state.coarse != logged_coarse_ || state.fine != logged_fine_ ||
                        state.bfo != logged_bfo_)) {
      // The receiver's own reading of the tuning words, for comparing with the panel.
      logged_coarse_ = state.coarse;
      logged_fine_ = state.fine;
      logged_bfo_ = state.bfo;
      char text[64];
      std::snprintf(text, sizeof text, "tuned %.6f MHz", state.tuned_mhz);
      LogEvent(text);
    }
    // Injected bytes follow the device's answer. They are taken even with no line open, in which
    // case both are dropped.
    answer += injected_;
    injected_.clear();
    if (master_ >= 0 && !answer.empty()) out_.Push(answer, now);
  }
  unsent_ += out_.TakeDue(now);
  if (master_ < 0 || unsent_.empty()) return;
  const ssize_t n = write(master_, unsent_.data(), unsent_.size());
  if (n > 0) {
    Log("out", unsent_.substr(0, static_cast<std::size_t>(n)));
    unsent_.erase(0, static_cast<std::size_t>(n));
  }
}

// Finds the earliest of the planned return and the next byte due either way; -1 lets poll wait
// without limit.
int PtyServer::PollTimeoutMs() const {
  std::optional<LineClock::time_point> next = return_at_;
  auto consider = [&next](std::optional<LineClock::time_point> t) {
    if (t && (!next || *t < *next)) next = t;
  };
  consider(in_.NextDue());
  // While bytes are held back, POLLOUT decides when to go on.
  if (unsent_.empty()) consider(out_.NextDue());
  if (!next) return -1;
  const auto us =
      std::chrono::duration_cast<std::chrono::microseconds>(*next - LineClock::now()).count();
  // Rounds up, so 8,333 us becomes 9 ms; rounding down would wake just before the byte is due and
  // spin on zero timeouts. A time already past gives 0, and a wait cut at 60,000 ms is simply
  // worked out again.
  return static_cast<int>(std::clamp<long long>((us + 999) / 1000, 0, 60000));
}

void PtyServer::Log(const char* direction, const std::string& bytes) {
  if (!log_) return;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    if (!hex.empty()) hex += ' ';
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  std::fprintf(log_, "%lld.%06ld %s %s\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000,
               direction, hex.c_str());
  std::fflush(log_);
}

void PtyServer::LogEvent(const std::string& text) {
  if (!log_) return;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::fprintf(log_, "%lld.%06ld event %s\n", static_cast<long long>(ts.tv_sec),
               ts.tv_nsec / 1000, text.c_str());
  std::fflush(log_);
}

}  // namespace korvanta::sim
