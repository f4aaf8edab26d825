/*
 * Gives each listed error number a fixed English name.
 */
#include "base/run_time_error.h"

namespace korvanta {

const char* ErrorName(ErrorNumber number) {
  switch (number) {
    case ErrorNumber::kIllegalFunctionCall: return "illegal function call";
    case ErrorNumber::kOverflow: return "overflow";
    case ErrorNumber::kDivisionByZero: return "division by zero";
    case ErrorNumber::kDeviceTimeout: return "device timeout";
    case ErrorNumber::kFileNotFound: return "file not found";
    case ErrorNumber::kDeviceIoError: return "device I/O error";
    case ErrorNumber::kDiskFull: return "disk full";
    case ErrorNumber::kDeviceUnavailable: return "device unavailable";
    case ErrorNumber::kPathFileAccessError: return "path/file access error";
  }
  // The enumeration can hold any int by a cast, so a number outside the list ends up here. The
  // names are string literals, which callers must not free.
  return "run-time error";
}

}  // namespace korvanta
