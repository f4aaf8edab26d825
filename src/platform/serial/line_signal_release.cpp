#include "platform/serial/line_signal_release.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace korvanta {
namespace {

enum SlotState : int { kFree, kFilling, kHeld };

struct HeldLine {
  std::atomic<int> state{kFree};
  int fd = -1;
  termios saved{};
  char lock_files[kLockFilesPerLine][PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "a handler may only touch lock-free atomics");

// A panel holds one line; tests open a few at once.
constexpr int kSlots = 4;
HeldLine g_held[kSlots];  // see the header: the one process-wide record

}  // namespace

int RecordHeldLine(int fd, const termios& saved, const std::vector<std::string>& lock_files) noexcept {
  if (lock_files.size() > kLockFilesPerLine) return -1;
  for (const std::string& path : lock_files) {
    if (path.size() >= PATH_MAX) return -1;
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    HeldLine& line = g_held[slot];
    int expected = kFree;
    if (!line.state.compare_exchange_strong(expected, kFilling)) continue;
    line.fd = fd;
    line.saved = saved;
    for (std::size_t i = 0; i < kLockFilesPerLine; ++i) {
      const std::string empty;
      const std::string& path = i < lock_files.size() ? lock_files[i] : empty;
      std::memcpy(line.lock_files[i], path.c_str(), path.size() + 1);
    }
    line.state.store(kHeld, std::memory_order_release);
    return slot;
  }
  return -1;
}

void ForgetHeldLine(int slot) noexcept {
  if (slot >= 0 && slot < kSlots) g_held[slot].state.store(kFree, std::memory_order_release);
}

bool LockFileHeldHere(const std::string& path) noexcept {
  for (const HeldLine& line : g_held) {
    if (line.state.load(std::memory_order_acquire) != kHeld) continue;
    for (const char* held : line.lock_files) {
      if (held[0] != '\0' && path == held) return true;
    }
  }
  return false;
}

void ReleaseSerialLinesForSignal() noexcept {
  const int saved_errno = errno;
  for (HeldLine& line : g_held) {
    if (line.state.load(std::memory_order_acquire) != kHeld) continue;
    ::ioctl(line.fd, TIOCNXCL);
    ::tcsetattr(line.fd, TCSANOW, &line.saved);
    for (const char* lock_file : line.lock_files) {
      if (lock_file[0] != '\0') ::unlink(lock_file);
    }
  }
  errno = saved_errno;
}

}  // namespace korvanta
