#pragma once
// The pty server's thread: waits in poll() for the panel's bytes, a posted
// request or the next byte due on the line, whichever comes first; hangs the
// line up and brings it back as asked.
#include <atomic>
#include <optional>
#include <string>

#include "byte_log.h"
#include "line_traffic.h"
#include "paced_queue.h"
#include "pty_line.h"
#include "shared_device.h"

namespace korvanta::sim {

class ServingLoop {
 public:
  // `pace`: 1200 bit/s both ways, else at once. `banner`: "DSP START" CR
  // waiting on every new line.
  ServingLoop(std::string link_path, bool pace, bool banner, SharedDevice& shared, ByteLog& log);

  // A new line, the link swapped onto it; throws std::runtime_error.
  void OpenLine();
  // Hangs up: the bytes on their way are lost. Safe when closed.
  void CloseLine();
  // Serves until a stop request; `wake_fd` becomes readable when one is posted.
  void Run(int wake_fd);

  bool connected() const { return connected_; }
  int lines_made() const { return lines_made_; }

 private:
  bool HandleRequests();  // false on stop
  int PollTimeoutMs() const;

  SharedDevice& shared_;
  ByteLog& log_;
  bool banner_;
  PtyLine line_;
  LineTraffic traffic_;
  std::optional<LineClock::time_point> return_at_;
  std::atomic<bool> connected_{false};
  std::atomic<int> lines_made_{0};
};

}  // namespace korvanta::sim
