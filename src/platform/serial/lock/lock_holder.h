#pragma once
// Whether the process named in a lock file still holds it.
#include <sys/types.h>
#include <time.h>

#include <string>

namespace korvanta {

// True while `pid` is the live process that wrote a lock at `written` (wall
// clock). Gone: kill(pid, 0) fails with ESRCH. Also gone: a zombie (it has
// closed everything already), and a process that started after the lock was
// written: the PID has been reused by another program, which never wrote
// it. A process of another user (kill() gives EPERM) counts as live.
bool HolderAlive(pid_t pid, const timespec& written);

// The moment `pid` started, in seconds of CLOCK_BOOTTIME, and its state
// letter from /proc; false when it cannot be read.
bool ReadProcessStart(pid_t pid, double& started, char& state);

// Which device a live holder of a lock is on, as far as can be seen: its
// open descriptors when /proc shows them (this user's processes, or all for
// root); else the lock files in `lock_directory` it holds: `device_lock`
// (the device's own name) means this device, a whole path's name ("LCK.._",
// which only a panel writes, always beside its device's) another one.
enum class HolderDevice { kThis, kOther, kUnknown };
HolderDevice DeviceOfHolder(pid_t pid, const std::string& resolved, const std::string& lock_directory,
                            const std::string& device_lock);

}  // namespace korvanta
