#include "platform/serial/lock/lock_holder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

namespace korvanta {
namespace {

// The start time counts in clock ticks, and the wall clock may have been set
// a little while the lock stood: a holder is taken for a reused PID only when
// it started clearly after the lock was written.
constexpr double kMarginSeconds = 2.0;

// The PID in a regular lock file at `path`, 0 when none; never blocks.
pid_t HolderOfFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[64];
  const ssize_t n = ::read(fd, text, sizeof text);
  ::close(fd);
  if (n <= 0) return 0;
  // Leading blanks, digits, a line end: the UUCP form.
  long pid = 0;
  ssize_t at = 0;
  while (at < n && text[at] == ' ') ++at;
  for (; at < n && text[at] >= '0' && text[at] <= '9' && pid < 1'000'000'000; ++at) pid = pid * 10 + (text[at] - '0');
  return static_cast<pid_t>(pid);
}

double Seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9; }

}  // namespace

bool ReadProcessStart(pid_t pid, double& started, char& state) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name (field 2) is in parentheses and may hold anything: count the
  // fields from the last ")". The state is field 3, the start time field 22.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  unsigned long long ticks = 0;
  for (int number = 3; number <= 22 && fields >> field; ++number) {
    if (number == 3) state = field.empty() ? '?' : field[0];
    if (number == 22) ticks = std::stoull(field);
  }
  if (!fields) return false;
  started = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return true;
}

bool HolderAlive(pid_t pid, const timespec& written) {
  if (pid <= 0) return false;
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  double started = 0;
  char state = '?';
  if (!ReadProcessStart(pid, started, state)) return true;  // cannot tell: alive
  if (state == 'Z' || state == 'X') return false;
  // The lock's age moved onto the boot clock, which the start time uses and
  // which no one sets.
  timespec now_wall{}, now_boot{};
  clock_gettime(CLOCK_REALTIME, &now_wall);
  clock_gettime(CLOCK_BOOTTIME, &now_boot);
  const double written_boot = Seconds(now_boot) - (Seconds(now_wall) - Seconds(written));
  return started <= written_boot + kMarginSeconds;
}

HolderDevice DeviceOfHolder(pid_t pid, const std::string& resolved, const std::string& lock_directory,
                            const std::string& device_lock) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  if (DIR* listing = ::opendir(fds.c_str())) {
    HolderDevice found = HolderDevice::kOther;
    while (const dirent* entry = ::readdir(listing)) {
      char target[4096];
      const std::string fd = fds + "/" + entry->d_name;
      const ssize_t n = ::readlink(fd.c_str(), target, sizeof target - 1);
      if (n > 0 && resolved == std::string_view(target, static_cast<std::size_t>(n))) found = HolderDevice::kThis;
    }
    ::closedir(listing);
    return found;
  }
  HolderDevice found = HolderDevice::kUnknown;
  DIR* locks = ::opendir(lock_directory.c_str());
  if (locks == nullptr) return found;
  while (const dirent* entry = ::readdir(locks)) {
    const std::string name = entry->d_name;
    if (name.rfind("LCK..", 0) != 0) continue;
    const bool own = name == device_lock;
    const bool whole_path = name.rfind("LCK.._", 0) == 0;
    if (!own && !whole_path) continue;
    if (HolderOfFile(lock_directory + "/" + name) != pid) continue;
    if (own) {
      found = HolderDevice::kThis;
      break;
    }
    found = HolderDevice::kOther;
  }
  ::closedir(locks);
  return found;
}

}  // namespace korvanta
