/*
 * The constructor opens the pair, makes both ends raw, links the slave and only then starts a
 * thread that reads the master; the destructor stops and joins that thread before it closes the
 * descriptors.
 */
#include "silent_line.h"

#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace korvanta::testing {

SilentLine::SilentLine(const std::filesystem::path& dir) {
  char slave_path[256] = {};
  if (::openpty(&master_, &slave_, slave_path, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  // A fresh pty is cooked: it would echo the panel's bytes back as answers.
  termios raw{};
  ::tcgetattr(slave_, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave_, TCSANOW, &raw);
  ::tcsetattr(master_, TCSANOW, &raw);
  link_ = dir / "korvanta-serial";
  std::filesystem::create_symlink(slave_path, link_);
  drain_ = std::thread([this] {
    char buffer[256];
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      // The 50 ms timeout lets a quiet line's loop look at stop_ again, which bounds the
      // destructor's join.
      if (::poll(&fd, 1, 50) > 0 && (fd.revents & POLLIN) != 0) {
        if (::read(master_, buffer, sizeof buffer) <= 0) break;
      }
    }
  });
}

SilentLine::~SilentLine() {
  stop_ = true;
  drain_.join();
  std::error_code ignored;
  std::filesystem::remove(link_, ignored);
  ::close(slave_);
  ::close(master_);
}

}  // namespace korvanta::testing
