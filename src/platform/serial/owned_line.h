#pragma once
// A serial device opened and owned the way Linux serial programs do it, and
// handed back as it was found.
#include <termios.h>

#include <string>

#include "platform/serial/lock/line_lock.h"

namespace korvanta {

struct OwnedLine {
  int fd = -1;
  termios saved{};  // the line's settings before this program opened it
};

// The lock file, the descriptor, flock and exclusive use, then raw 1200 bit/s
// 8N1 with DTR up and RTS down. Throws RunTimeError with the line the
// operator reads; nothing stays taken when it throws.
OwnedLine OpenOwnedLine(const std::string& path, LineLock& lock);

// The reverse, every step checked: the line handed back (drained, or with
// `output_stuck` its output thrown away), exclusive use and the flock given
// up, the descriptor closed, the lock file removed. Returns the first trouble
// ("what: reason"), empty when there was none.
std::string CloseOwnedLine(const OwnedLine& line, LineLock& lock, bool output_stuck);

}  // namespace korvanta
