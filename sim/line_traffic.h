#pragma once
// The bytes on their way between the pty and the device: each is due when
// the 1200 bit/s line would have carried it, unless pacing is off.
#include <optional>
#include <string>
#include <string_view>

#include "byte_log.h"
#include "paced_queue.h"
#include "shared_device.h"

namespace korvanta::sim {

class LineTraffic {
 public:
  LineTraffic(bool pace, SharedDevice& shared, ByteLog& log);

  // Takes what the panel wrote from the pty's master.
  void Read(int master);
  // Feeds the device the bytes due, queues its answer and writes what is due
  // to `master`; with -1 (no line) answers are dropped.
  void Deliver(int master);
  // The program on the line has closed it: on a real line its close waited
  // until every byte it wrote had gone out, so the receiver has them all
  // now. (A pty's close does not wait, and the paced queue lags behind.)
  void ReceiveAllNow(int master);
  // Bytes for the panel as if the receiver had sent them.
  void Send(std::string_view bytes);
  // Bytes whose paced transmission ended just now: all due at once.
  void SendAlreadySent(std::string_view bytes);

  // When a byte is next due on either side, if any is waiting to be.
  std::optional<LineClock::time_point> NextDue() const;
  // Due bytes the pty has not taken yet: wait until it can.
  bool has_unsent() const { return !unsent_.empty(); }
  void Clear();

 private:
  SharedDevice& shared_;
  ByteLog& log_;
  PacedQueue in_;   // from the panel, decoded as each byte arrives
  PacedQueue out_;  // to the panel
  void Exchange(const std::string& arrived, int master);
  std::string unsent_;
};

}  // namespace korvanta::sim
