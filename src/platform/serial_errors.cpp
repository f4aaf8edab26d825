/*
 * Maps a failed open's errno to an error number, and two readings of the line-error counters to
 * the name of what changed between them.
 */
#include "platform/serial_errors.h"

#include <cerrno>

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
      return ErrorNumber::kDeviceUnavailable;
    default:
      return ErrorNumber::kDeviceIoError;
  }
}

// The first difference in this order wins: if parity and brk both moved, the answer is "parity
// error".
std::string LineErrorBetween(const LineCounts& before, const LineCounts& now) {
  if (now.frame != before.frame) return "framing error";
  if (now.parity != before.parity) return "parity error";
  if (now.overrun != before.overrun) return "overrun";
  if (now.buf_overrun != before.buf_overrun) return "buffer overrun";
  if (now.brk != before.brk) return "break";
  return {};
}

}  // namespace korvanta
