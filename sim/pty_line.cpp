#include "pty_line.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace korvanta::sim {
namespace {

std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

void PtyLine::Open() {
  Close();
  int master = -1, slave = -1;
  char name[128];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) throw SystemError("openpty");
  // A fresh pty is cooked (it echoes and rewrites bytes): raw at once.
  termios tio{};
  tcgetattr(master, &tio);
  cfmakeraw(&tio);
  cfsetispeed(&tio, B1200);
  cfsetospeed(&tio, B1200);
  tcsetattr(master, TCSANOW, &tio);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);

  // The panel may hold the old path open: swap the link in one step.
  struct stat st{};
  if (lstat(link_path_.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    close(master);
    close(slave);
    throw std::runtime_error(link_path_ + ": exists and is not a symbolic link");
  }
  const std::string temp = link_path_ + ".new" + std::to_string(getpid());
  unlink(temp.c_str());
  if (symlink(name, temp.c_str()) != 0 || rename(temp.c_str(), link_path_.c_str()) != 0) {
    auto error = SystemError(link_path_);
    unlink(temp.c_str());
    close(master);
    close(slave);
    throw error;
  }
  master_ = master;
  own_slave_ = slave;
  slave_name_ = name;
  // A close of the slave by the panel is what tells the receiver's side that
  // a program's session has ended (it keeps a slave open itself, so the
  // master sees no hang-up).
  close_watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (close_watch_ >= 0 && inotify_add_watch(close_watch_, name, IN_CLOSE) < 0) {
    close(close_watch_);
    close_watch_ = -1;
  }
}

bool PtyLine::TakeClosed() {
  if (close_watch_ < 0) return false;
  bool closed = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(close_watch_, buffer, sizeof buffer);
    if (n <= 0) return closed;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_CLOSE) closed = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

void PtyLine::Close() {
  if (master_ < 0) return;
  // The link goes with the line, as a device node goes with an unplugged
  // adapter: left in place, it would point at a pty number the system soon
  // hands to someone else, and a panel reopening it would talk to them.
  RemoveLink(link_path_);
  if (close_watch_ >= 0) close(close_watch_);
  close_watch_ = -1;
  close(own_slave_);
  close(master_);
  master_ = own_slave_ = -1;
  slave_name_.clear();
}

void RemoveLink(const std::string& link_path) {
  struct stat st{};
  if (lstat(link_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(link_path.c_str());
}

}  // namespace korvanta::sim
