#pragma once
// A SerialLine connected straight to a ReceiverDevice, for component tests:
// answers are waiting as soon as the command is written. Faults can be
// injected.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "receiver_device.h"
#include "seams/clock.h"
#include "seams/serial_line.h"

namespace korvanta::sim {

// A strength query as the receiver answered it: the set-up it had taken
// when the query's last byte came, and the value it sent back.
struct AnsweredQuery {
  double tuned_mhz = 0;
  int mode = -1;
  int filter = -1;
  int agc = -1;
  int value = 0;
};

class InProcessPort : public SerialLine {
 public:
  // `clock` is advanced by waits that time out (a fake clock in tests).
  InProcessPort(Clock& clock, DeviceOptions options = {});

  void Open(const std::string& path) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  void Write(std::string_view bytes) override;
  std::size_t BytesWaiting() override;
  std::string Read(std::size_t count) override;
  bool WaitForBytes(std::size_t count, std::int64_t timeout_ms) override;
  std::size_t OutputQueued() override;

  // Paced, the bytes take their time at 1200 bit/s both ways on the clock:
  // a command reaches the receiver a byte time a byte after it was written
  // (behind what was written before), and its answer comes back as slowly.
  void set_paced(bool paced) { paced_ = paced; }
  // Every strength query the receiver answered, in order.
  const std::vector<AnsweredQuery>& answered() const { return answered_; }

  ReceiverDevice& device() { return device_; }
  // Everything the panel wrote since the last TakeWritten().
  std::string TakeWritten();
  const std::string& written() const { return written_; }
  std::string& incoming() { return incoming_; }  // bytes waiting for the panel

  // Faults.
  bool fail_open = false;          // Open throws (device not there)
  bool unplugged = false;          // reads and waits throw device I/O error
  bool line_error_on_read = false; // next Read throws (framing error)
  int opens = 0;
  int closes = 0;

 private:
  struct TimedByte {
    char byte;
    double due_ms;
  };
  // Moves what the line has carried by now: to the receiver, and its
  // answers back into `incoming_`.
  void Carry();
  void FeedDevice(std::string_view bytes, double at_ms);
  double NextDueMs() const;

  Clock& clock_;
  ReceiverDevice device_;
  bool paced_ = false;
  std::deque<TimedByte> to_device_;
  std::deque<TimedByte> to_panel_;
  double to_device_free_ms_ = 0;
  double to_panel_free_ms_ = 0;
  std::vector<AnsweredQuery> answered_;
  bool open_ = false;
  std::string written_;
  std::string incoming_;
};

}  // namespace korvanta::sim
