#include "platform/serial/lock/lock_holder.h"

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

}  // namespace korvanta
