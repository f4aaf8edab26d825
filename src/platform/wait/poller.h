#pragma once
// Descriptors that every blocking wait of the panel watches besides its own
// (the network control port's sockets), so that other programs are served
// while the panel waits for a key, for the receiver or for time to pass.
#include <poll.h>

#include <cstdint>
#include <vector>

namespace korvanta {

class SharedWait {
 public:
  virtual ~SharedWait() = default;
  // Appends the descriptors to watch, with their events.
  virtual void AddTo(std::vector<pollfd>& fds) = 0;
  // Serves what poll() reported for the entries from `first` on (those that
  // AddTo appended, in the same order).
  virtual void Serve(const std::vector<pollfd>& fds, std::size_t first) = 0;
  // Milliseconds until work of its own falls due (-1: none): the wait wakes
  // then, and AfterWake does it.
  virtual std::int64_t MsUntilDue() { return -1; }
  // Runs after every wake of a wait, ready descriptors or not.
  virtual void AfterWake() {}
  // True when the wait in progress should end early: what it waits for is
  // overtaken (a held set ends a sweep's pause).
  virtual bool Interrupts() { return false; }
};

// poll() on `fds` (the caller's own first) and the shared wait's, serving
// the shared ones when they are ready. Returns poll()'s result for the
// caller's own descriptors only: 0 when none of them is ready.
int PollWithShared(std::vector<pollfd>& fds, int timeout_ms, SharedWait* shared);

}  // namespace korvanta
