/*
 * Stateless translation of errno values and line-error counters into the panel's error numbers and
 * the text the operator reads.
 */
#include "platform/serial/serial_errors.h"

#include <cerrno>
#include <cstring>

#include "base/run_time_error.h"

namespace korvanta {

ErrorNumber OpenErrorNumber(int error) {
  switch (error) {
    case ENOENT:
      return ErrorNumber::kFileNotFound;
    case EACCES:
    case EPERM:
      return ErrorNumber::kPathFileAccessError;
    case EBUSY:
    // A non-blocking flock reports a held lock as EWOULDBLOCK, so it counts as in use, like EBUSY.
    case EWOULDBLOCK:
      return ErrorNumber::kDeviceUnavailable;
    default:
      return ErrorNumber::kDeviceIoError;
  }
}

std::string OpenFailureText(const std::string& path, int error) {
  std::string text = "cannot open " + path + ": " + std::strerror(error);
  // Serial devices belong to the dialout group on Debian and its kin; a new
  // member must log in again before the group counts.
  if (error == EACCES || error == EPERM) {
    text += " (add your user to the dialout group: sudo adduser $USER dialout, then log in again)";
  }
  return text;
}

std::string InUseText(const std::string& path, pid_t pid) {
  if (pid <= 0) return path + " is in use by another program";
  return path + " is in use by process " + std::to_string(pid);
}

// Counters are compared for change, not growth, so one that wrapped still shows. One name comes
// back even when several moved: frame 3 to 4 and overrun 1 to 2 gives just "framing error".
std::string LineErrorBetween(const LineCounts& before, const LineCounts& now) {
  if (now.frame != before.frame) return "framing error";
  if (now.parity != before.parity) return "parity error";
  if (now.overrun != before.overrun) return "overrun";
  if (now.buf_overrun != before.buf_overrun) return "buffer overrun";
  if (now.brk != before.brk) return "break";
  return {};
}

}  // namespace korvanta
