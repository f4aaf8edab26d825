#pragma once
// A companion's own keys, one at a time as they are typed: the terminal on
// standard input without line editing or echo while this lives (Ctrl+C
// still interrupts), put back as it was found on destruction. Without a
// terminal there are no keys and a wait is only a wait.
#include <termios.h>

#include <cstdint>
#include <optional>

#include "platform/signals/stop_request.h"

namespace korvanta {

class CompanionKeys {
 public:
  explicit CompanionKeys(const StopRequest& stop);
  ~CompanionKeys();
  CompanionKeys(const CompanionKeys&) = delete;
  CompanionKeys& operator=(const CompanionKeys&) = delete;

  // Blocks up to `ms` in poll(); a key as soon as one is typed, nothing
  // when the time passed or a stop was asked for.
  std::optional<char> KeyWithin(std::int64_t ms);

 private:
  const StopRequest& stop_;
  bool terminal_ = false;  // set to raw keys, to be put back
  bool watching_ = false;  // still giving keys
  termios saved_{};
};

}  // namespace korvanta
