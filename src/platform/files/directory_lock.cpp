#include "platform/files/directory_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace korvanta {
namespace {

// When no holder can be watched (another PID namespace, no /proc), the lock
// is asked for again at this interval.
constexpr int kRetryMs = 50;

// Blocks until one of `holders` ends, or for `most_ms`: the holder's end is
// when the kernel lets go of its lock.
void WaitForAnEnd(const std::vector<pid_t>& holders, int most_ms) {
  std::vector<pollfd> ends;
  for (const pid_t pid : holders) {
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) ends.push_back({static_cast<int>(fd), POLLIN, 0});
  }
  if (ends.empty()) {
    ::poll(nullptr, 0, std::min(most_ms, kRetryMs));
    return;
  }
  ::poll(ends.data(), ends.size(), most_ms);
  for (const pollfd& end : ends) ::close(end.fd);
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& directory) : directory_(directory) {
  fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) open_error_ = errno;
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

DirectoryLock::Hold DirectoryLock::HoldShared(int patience_ms,
                                              const std::function<void(const std::vector<pid_t>&)>& waiting) {
  if (fd_ < 0) return Hold::kNotOpen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
  bool told = false;
  for (;;) {
    if (::flock(fd_, LOCK_SH | LOCK_NB) == 0) return Hold::kHeld;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      lock_error_ = errno;
      return Hold::kNoLocks;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Hold::kBusy;
    const std::vector<pid_t> holders = Holders();
    if (!told && waiting) waiting(holders);
    told = true;
    WaitForAnEnd(holders, static_cast<int>(left.count()));
  }
}

bool DirectoryLock::TryExclusive() {
  if (fd_ < 0) return true;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno != EWOULDBLOCK;
  }
  return true;
}

std::vector<pid_t> DirectoryLock::Holders() const {
  std::vector<pid_t> holders;
  struct stat own {};
  if (::fstat(fd_, &own) != 0) return holders;
  // The kernel writes /proc/locks a page per read, so while other programs
  // take and drop locks one pass may show a lock twice or miss it: each
  // holder is named once, and a pass that finds none is made again.
  for (int pass = 0; pass < 2 && holders.empty(); ++pass) {
    std::ifstream locks("/proc/locks");
    std::string line;
    // "1: FLOCK  ADVISORY  READ 1234 00:2d:5678 0 EOF"; a "->" line is a waiter.
    while (std::getline(locks, line)) {
      std::istringstream fields(line);
      std::string id, kind, mode, access, device;
      long pid = 0;
      fields >> id >> kind;
      if (kind == "->" || kind != "FLOCK") continue;
      fields >> mode >> access >> pid >> device;
      unsigned major_number = 0, minor_number = 0;
      unsigned long long inode = 0;
      if (std::sscanf(device.c_str(), "%x:%x:%llu", &major_number, &minor_number, &inode) != 3) continue;
      if (inode != own.st_ino || major_number != major(own.st_dev) || minor_number != minor(own.st_dev)) continue;
      const auto holder = static_cast<pid_t>(pid);
      if (pid > 0 && holder != ::getpid() && std::find(holders.begin(), holders.end(), holder) == holders.end()) {
        holders.push_back(holder);
      }
    }
  }
  return holders;
}

std::string ProcessDescription(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  const std::string process = "process " + std::to_string(pid);
  return name.empty() ? process : name + " (" + process + ")";
}

}  // namespace korvanta
