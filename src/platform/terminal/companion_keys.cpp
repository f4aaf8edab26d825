/*
 * Waits for a typed byte, a stop request or a deadline in one poll loop, over terminal settings
 * that the constructor changes and the destructor restores.
 */
#include "platform/terminal/companion_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace korvanta {

CompanionKeys::CompanionKeys(const StopRequest& stop) : stop_(stop) {
  if (::isatty(STDIN_FILENO) != 1 || ::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
  termios raw = saved_;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // With VMIN and VTIME both 0 a read returns at once, so KeyWithin waits only in poll().
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  terminal_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  watching_ = terminal_;
}

CompanionKeys::~CompanionKeys() {
  if (terminal_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
}

std::optional<char> CompanionKeys::KeyWithin(std::int64_t ms) {
  using Steady = std::chrono::steady_clock;
  const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (stop_.Asked()) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    pollfd fds[2] = {{stop_.wake_fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    // A negative timeout would make poll() wait forever, hence the floor of 0; without keys only
    // the stop descriptor is polled.
    const int ready = ::poll(fds, watching_ ? 2 : 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (watching_ && ready > 0 && fds[1].revents != 0) {
      char key = 0;
      const ssize_t n = (fds[1].revents & POLLIN) != 0 ? ::read(STDIN_FILENO, &key, 1) : 0;
      if (n == 1) return key;
      // A terminal that hung up gives no more keys; polling it would spin.
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) watching_ = false;
    }
    // Measured before the poll, so KeyWithin(0) still looks once for a key already typed.
    if (left <= 0) return std::nullopt;
  }
}

}  // namespace korvanta
