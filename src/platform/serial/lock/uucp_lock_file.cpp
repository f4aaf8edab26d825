#include "platform/serial/lock/uucp_lock_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/serial/lock/device_links.h"
#include "platform/serial/lock/lock_holder.h"

namespace korvanta {
namespace {

// What a name holds, in the words of the line the operator reads; empty for
// a regular file.
std::string KindOf(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device node";
  return "not a regular file";
}

LockLook NotALock(std::string what) { return {LockState::kNotALock, 0, std::move(what)}; }

// Temporary names tried when the first is in the way.
constexpr int kTemporaryNames = 8;

// Stable links looked for beyond the names as given and resolved.
constexpr std::size_t kMostLinks = 4;

std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) == nullptr) return path;
  return std::string(here) + "/" + path;
}

}  // namespace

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

LockLook LookAtLock(const std::string& path, const HeldHere& held_here) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) {
    // Gone, or not ours to look at: then not ours to remove either, and the
    // removal says so.
    return {errno == ENOENT ? LockState::kFree : LockState::kStale, 0, {}};
  }
  if (std::string kind = KindOf(named.st_mode); !kind.empty()) return NotALock(std::move(kind));
  // Opened only now that it is known to be a regular file, and looked at
  // again on the descriptor: something swapped in meanwhile is not read,
  // and a FIFO never holds the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    if (errno == ELOOP) return NotALock("a symbolic link");
    return {LockState::kStale, 0, {}};  // unreadable: the removal decides
  }
  struct stat opened {};
  const bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                    opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
  char text[64];
  const ssize_t n = same ? ::read(fd, text, sizeof text) : -1;
  ::close(fd);
  if (!same) return NotALock(KindOf(opened.st_mode).empty() ? "replaced while read" : KindOf(opened.st_mode));
  const pid_t pid = n > 0 ? LockHolder(std::string_view(text, static_cast<std::size_t>(n))) : 0;
  if (pid <= 0) return {LockState::kStale, 0, {}};
  if (pid == ::getpid()) {
    // A leftover of an earlier process that had this PID (a container's
    // PID 1, a lock directory that outlived a reboot) is ours to replace.
    if (held_here && held_here(path)) return {LockState::kLive, pid, {}};
    return {LockState::kOurs, pid, {}};
  }
  if (HolderAlive(pid, opened.st_mtim)) return {LockState::kLive, pid, {}};
  return {LockState::kStale, 0, {}};
}

LockRefusal UucpLockFile::Take(const std::string& device) {
  Release();
  notices_.clear();
  char resolved[PATH_MAX];
  if (::realpath(device.c_str(), resolved) == nullptr) return {};  // the open will say why
  const std::vector<LockName> names = LockNamesFor(
      device, Absolute(device), resolved, LinksTo(links_directory_, resolved, kMostLinks));
  const std::string device_lock = OwnLockFileName(resolved);
  for (const LockName& name : names) {
    LockRefusal refusal = TakeName(directory_ + "/" + name.name, name.shared_by_other_paths, resolved, device_lock);
    if (refusal.refused()) {
      Release();
      return refusal;
    }
  }
  return {};
}

LockRefusal UucpLockFile::TakeName(const std::string& path, bool shared, const std::string& resolved,
                                   const std::string& device_lock) {
  // A few rounds: another program may take or drop the lock meanwhile.
  for (int round = 0; round < 3; ++round) {
    const LockLook look = LookAtLock(path, held_here_);
    if (look.state == LockState::kLive) {
      if (shared && DeviceOfHolder(look.pid, resolved, directory_, device_lock) == HolderDevice::kOther) {
        Notice(path + " is held by process " + std::to_string(look.pid) +
               " for another device of the same name: a program given that name does not see this one's lock");
        return {};
      }
      return {look.pid, {}};
    }
    if (look.state == LockState::kNotALock) return {0, path + " is " + look.what};
    // Stale, or a leftover of our PID. One we may not remove is left alone.
    if (look.state != LockState::kFree && ::unlink(path.c_str()) != 0 && errno != ENOENT) return {};
    if (::access(directory_.c_str(), W_OK) != 0) return {};
    if (Create(path)) {
      held_.push_back(path);
      return {};
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

// Written whole under a temporary name, then linked into place: nobody ever
// reads a half-written lock, and of two programs racing only one link wins.
bool UucpLockFile::Create(const std::string& path) {
  const std::string first = directory_ + "/LTMP." + std::to_string(::getpid());
  int fd = -1;
  std::string temporary;
  std::string in_way;  // the first name something else holds, and what
  for (int attempt = 0; attempt < kTemporaryNames && fd < 0; ++attempt) {
    temporary = attempt == 0 ? first : first + "." + std::to_string(attempt);
    ::unlink(temporary.c_str());  // a leftover of this process's own PID
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                0644);
    if (fd >= 0) break;
    if (errno != EEXIST) return false;
    // Something we may not remove holds the name (a directory, another
    // user's file): the next name is tried, and the operator hears of it.
    if (in_way.empty()) {
      struct stat there {};
      const std::string kind = ::lstat(temporary.c_str(), &there) == 0 ? KindOf(there.st_mode) : "";
      in_way = temporary + " is " + (kind.empty() ? "a file of another owner" : kind);
    }
  }
  if (!in_way.empty()) {
    Notice(in_way + (fd >= 0 ? ", in the way: the lock file was written as " + temporary + " instead"
                             : ", in the way: no lock file was made"));
  }
  if (fd < 0) {
    errno = EBUSY;  // not a race with another program: no more rounds
    return false;
  }
  const std::string text = LockFileText(::getpid());
  // Readable by all whatever the umask: other programs must see the PID.
  bool written = ::fchmod(fd, 0644) == 0 &&
                 ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  written = ::close(fd) == 0 && written;
  // Recorded for the signal handlers in the same step as it is made.
  const int linked = written ? record_.LinkAndRecord(temporary, path) : -1;
  const int error = errno;
  ::unlink(temporary.c_str());
  errno = error;
  return linked == 0;
}

void UucpLockFile::Notice(const std::string& text) {
  if (std::find(notices_.begin(), notices_.end(), text) == notices_.end()) notices_.push_back(text);
}

int UucpLockFile::Release() {
  int error = 0;
  // The resolved name last made, first removed: the reverse of taking.
  for (auto at = held_.rbegin(); at != held_.rend(); ++at) {
    const int failed = record_.UnlinkAndForget(*at);
    if (failed != 0 && error == 0) error = failed;
  }
  held_.clear();
  return error;
}

}  // namespace korvanta
