#include "platform/serial/lock/uucp_lock_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/serial/lock/lock_holder.h"

namespace korvanta {
namespace {

constexpr pid_t kNoFile = -1;

struct Holder {
  pid_t pid = kNoFile;  // kNoFile: no lock file; 0: one that names no process
  timespec written{};
};

Holder ReadHolder(const std::string& path) {
  Holder holder;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) holder.pid = 0;  // unreadable: empty, garbled or not ours to read
    return holder;
  }
  char text[64];
  const ssize_t n = ::read(fd, text, sizeof text);
  struct stat status {};
  if (::fstat(fd, &status) == 0) holder.written = status.st_mtim;
  ::close(fd);
  holder.pid = n > 0 ? LockHolder(std::string_view(text, static_cast<std::size_t>(n))) : 0;
  return holder;
}

}  // namespace

std::string LockFileName(std::string_view device) {
  constexpr std::string_view kDev = "/dev/";
  if (device.substr(0, kDev.size()) == kDev) {
    device.remove_prefix(kDev.size());
  } else if (const auto slash = device.rfind('/'); slash != std::string_view::npos) {
    device.remove_prefix(slash + 1);
  }
  std::string name(device);
  for (char& c : name) c = c == '/' ? '_' : c;
  return "LCK.." + name;
}

std::string LockFileText(pid_t pid) {
  char text[32];
  std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(pid));
  return text;
}

pid_t LockHolder(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  long pid = 0;
  const std::size_t first = at;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    pid = pid * 10 + (text[at] - '0');
    if (pid > INT_MAX) return 0;
  }
  if (at == first) return 0;
  for (; at < text.size(); ++at) {
    if (text[at] != '\n' && text[at] != ' ' && text[at] != '\r') return 0;
  }
  return static_cast<pid_t>(pid);
}

pid_t UucpLockFile::Take(const std::string& device) {
  Release();
  char resolved[PATH_MAX];
  if (::realpath(device.c_str(), resolved) == nullptr) return 0;  // the open will say why
  const std::string path = directory_ + "/" + LockFileName(resolved);
  // A few rounds: another program may take or drop the lock meanwhile.
  for (int round = 0; round < 3; ++round) {
    const Holder holder = ReadHolder(path);
    if (holder.pid > 0 && HolderAlive(holder.pid, holder.written)) return holder.pid;
    // Stale: its writer is gone. One we may not remove is left alone.
    if (holder.pid != kNoFile && ::unlink(path.c_str()) != 0 && errno != ENOENT) return 0;
    if (::access(directory_.c_str(), W_OK) != 0) return 0;
    if (Create(path)) {
      held_ = path;
      return 0;
    }
    if (errno != EEXIST) return 0;
  }
  return 0;
}

// Written whole under a temporary name, then linked into place: nobody ever
// reads a half-written lock, and of two programs racing only one link wins.
bool UucpLockFile::Create(const std::string& path) {
  const std::string temporary = directory_ + "/LTMP." + std::to_string(::getpid());
  ::unlink(temporary.c_str());  // a leftover of this process's own PID
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string text = LockFileText(::getpid());
  // Readable by all whatever the umask: other programs must see the PID.
  bool written = ::fchmod(fd, 0644) == 0 &&
                 ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  written = ::close(fd) == 0 && written;
  const int linked = written ? ::link(temporary.c_str(), path.c_str()) : -1;
  const int error = errno;
  ::unlink(temporary.c_str());
  errno = error;
  return linked == 0;
}

int UucpLockFile::Release() {
  if (held_.empty()) return 0;
  const int removed = ::unlink(held_.c_str());
  const int error = removed == 0 || errno == ENOENT ? 0 : errno;
  held_.clear();
  return error;
}

}  // namespace korvanta
