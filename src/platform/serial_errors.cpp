#include "platform/serial_errors.h"

#include <cerrno>

#include "console/run_time_error.h"

namespace korvanta {

int OpenErrorNumber(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case EACCES:
    case EPERM:
      return kPathFileAccessError;
    case EBUSY:
      return kDeviceUnavailable;
    default:
      return kDeviceIoError;
  }
}

std::string LineErrorBetween(const LineCounts& before, const LineCounts& now) {
  if (now.frame != before.frame) return "framing error";
  if (now.parity != before.parity) return "parity error";
  if (now.overrun != before.overrun) return "overrun";
  if (now.buf_overrun != before.buf_overrun) return "buffer overrun";
  if (now.brk != before.brk) return "break";
  return {};
}

}  // namespace korvanta
