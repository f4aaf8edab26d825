#pragma once
// How the serial port's system failures become the panel's error numbers and
// the one line the operator reads.
#include <sys/types.h>

#include <string>

#include "base/run_time_error.h"

namespace korvanta {

// The error number for a failed open: no such device 53, no permission 75,
// held by another program 68, anything else device I/O error 57.
ErrorNumber OpenErrorNumber(int error);

// "cannot open PATH: REASON"; a permission problem also says how to get
// access (the dialout group).
std::string OpenFailureText(const std::string& path, int error);
// "PATH is in use by process PID", or "by another program" when the holder
// is not known (pid 0).
std::string InUseText(const std::string& path, pid_t pid);

// The port's line-error counters (TIOCGICOUNT), where the device keeps them.
struct LineCounts {
  int frame = 0;
  int overrun = 0;
  int parity = 0;
  int brk = 0;
  int buf_overrun = 0;
};

// The name of a line error that happened between two readings of the
// counters ("framing error", "overrun", ...); empty when none did.
std::string LineErrorBetween(const LineCounts& before, const LineCounts& now);

}  // namespace korvanta
