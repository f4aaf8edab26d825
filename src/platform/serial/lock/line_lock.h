#pragma once
// Owning a serial port the way Linux serial programs do: the UUCP lock file
// before the device is opened, then flock() and exclusive use (TIOCEXCL) on
// the open descriptor. Each is given back on close, in reverse order.
#include <string>
#include <vector>

#include "platform/serial/lock/device_links.h"
#include "platform/serial/lock/uucp_lock_file.h"

namespace korvanta {

inline constexpr const char* kSystemLockDirectory = "/run/lock";

class LineLock {
 public:
  // `links_directory`: where the device's stable names are looked for.
  explicit LineLock(std::string lock_directory, std::string links_directory = kSystemDeviceLinks);

  // Before the open. A live lock of another process throws RunTimeError 68
  // ("PATH is in use by process PID"), and so does something at a lock
  // file's name that is no lock file ("LOCK is a FIFO, not a lock file ...").
  void TakeName(const std::string& path);
  // On the open descriptor. Another program's flock throws 68; a failing
  // TIOCEXCL throws 57. Nothing is left taken on the descriptor when it throws.
  void TakeDescriptor(int fd, const std::string& path);
  // Before the close: TIOCNXCL and the flock dropped. 0 or the first errno.
  int ReleaseDescriptor(int fd);
  // After the close: the lock file removed. 0 or the errno.
  int ReleaseName() { return file_.Release(); }

  // As given first, then the whole path's, resolved, the stable links' (each
  // name once).
  const std::vector<std::string>& lock_files() const { return file_.held(); }
  const std::vector<std::string>& notices() const { return file_.notices(); }

 private:
  UucpLockFile file_;
};

}  // namespace korvanta
