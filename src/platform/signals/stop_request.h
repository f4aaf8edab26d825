#pragma once
// Ctrl+C (SIGINT) and SIGTERM turned into a request a long job can look at
// and wait on, instead of an end: the job finishes its step and tidies up.
#include <cstdint>

namespace korvanta {

class StopRequest {
 public:
  // Installs the handlers; the ones before come back on destruction. One at
  // a time in a process.
  StopRequest();
  ~StopRequest();
  StopRequest(const StopRequest&) = delete;
  StopRequest& operator=(const StopRequest&) = delete;

  bool Asked() const;
  // Blocks for `ms` in poll(); false at once when a stop is asked for.
  bool Wait(std::int64_t ms) const;
  // The signal that asked, 0 if none did.
  int signal() const;
  // Readable once a stop is asked for: for a wait on other descriptors too.
  int wake_fd() const;
};

}  // namespace korvanta
