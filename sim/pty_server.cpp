#include "pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace korvanta::sim {
namespace {

std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

PtyServer::PtyServer(PtyServerOptions options)
    : options_(std::move(options)),
      device_(options_.device),
      in_(options_.pace ? kByteTime1200 : std::chrono::microseconds(0)),
      out_(options_.pace ? kByteTime1200 : std::chrono::microseconds(0)) {}

PtyServer::~PtyServer() { Stop(); }

void PtyServer::Start() {
  if (started_) return;
  if (!options_.log_path.empty()) {
    log_ = std::fopen(options_.log_path.c_str(), "w");
    if (!log_) throw SystemError(options_.log_path);
  }
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw SystemError("pipe");
  OpenLine();
  started_ = true;
  // Signals are for the thread that owns the terminal: the server's thread
  // starts with all of them blocked.
  sigset_t all, saved;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &saved);
  thread_ = std::thread([this] { Run(); });
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

void PtyServer::Stop() {
  if (!started_) return;
  Post(Request::kStop);
  thread_.join();
  started_ = false;
  CloseLine();
  struct stat st{};
  if (lstat(options_.link_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    unlink(options_.link_path.c_str());
  LogEvent("stop");
  for (int& fd : wake_) {
    close(fd);
    fd = -1;
  }
  if (log_) std::fclose(log_);
  log_ = nullptr;
}

std::string PtyServer::slave_path() const {
  std::lock_guard lock(mu_);
  return slave_path_;
}

bool PtyServer::connected() const { return connected_; }
int PtyServer::lines_made() const { return lines_made_; }

DeviceState PtyServer::device_state() const {
  std::lock_guard lock(mu_);
  return device_.state();
}

void PtyServer::SetSilent(bool on) {
  std::lock_guard lock(mu_);
  device_.options().silent = on;
}

void PtyServer::SetGarbage(bool on) {
  std::lock_guard lock(mu_);
  device_.options().garbage = on;
}

void PtyServer::SetAnswerBareCr(bool on) {
  std::lock_guard lock(mu_);
  device_.options().answer_bare_cr = on;
}

void PtyServer::Inject(const std::string& bytes) {
  {
    std::lock_guard lock(mu_);
    injected_ += bytes;
  }
  const char c = 0;
  [[maybe_unused]] ssize_t n = write(wake_[1], &c, 1);
}

void PtyServer::HangUp(std::int64_t return_after_ms) { Post(Request::kHangUp, return_after_ms); }
void PtyServer::Reconnect() { Post(Request::kReconnect); }

void PtyServer::Post(Request request, std::int64_t return_after_ms) {
  {
    std::lock_guard lock(mu_);
    requests_.push_back({request, return_after_ms});
  }
  const char c = 0;
  [[maybe_unused]] ssize_t n = write(wake_[1], &c, 1);
}

void PtyServer::OpenLine() {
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
  const std::string& link = options_.link_path;
  struct stat st{};
  if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    close(master);
    close(slave);
    throw std::runtime_error(link + ": exists and is not a symbolic link");
  }
  const std::string temp = link + ".new" + std::to_string(getpid());
  unlink(temp.c_str());
  if (symlink(name, temp.c_str()) != 0 || rename(temp.c_str(), link.c_str()) != 0) {
    auto error = SystemError(link);
    unlink(temp.c_str());
    close(master);
    close(slave);
    throw error;
  }
  master_ = master;
  own_slave_ = slave;
  {
    std::lock_guard lock(mu_);
    slave_path_ = name;
    // A receiver that comes back has been switched off: it knows nothing.
    if (lines_made_ > 0) {
      device_ = ReceiverDevice(device_.options());
      logged_coarse_ = logged_fine_ = logged_bfo_ = -1;
    }
  }
  ++lines_made_;
  connected_ = true;
  LogEvent(std::string("line ") + name);
  if (options_.banner) {
    // Sent as the receiver was switched on, before anyone opened the line:
    // all of it is waiting by the time the panel looks.
    const std::string banner = ReceiverDevice::PowerUpBanner();
    out_.Push(banner, LineClock::now() - kByteTime1200 * static_cast<int>(banner.size() + 1));
  }
}

void PtyServer::CloseLine() {
  if (master_ < 0) return;
  close(own_slave_);
  close(master_);
  master_ = own_slave_ = -1;
  connected_ = false;
  {
    std::lock_guard lock(mu_);
    slave_path_.clear();
  }
  in_.Clear();
  out_.Clear();
  unsent_.clear();
  LogEvent("hangup");
}

}  // namespace korvanta::sim
