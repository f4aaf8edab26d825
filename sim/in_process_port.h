#pragma once
// A SerialLine connected straight to a ReceiverDevice, for component tests:
// answers are waiting as soon as the command is written. Faults can be
// injected.
#include <cstdint>
#include <functional>
#include <string>

#include "receiver_device.h"
#include "seams/clock.h"
#include "seams/serial_line.h"

namespace korvanta::sim {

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
  Clock& clock_;
  ReceiverDevice device_;
  bool open_ = false;
  std::string written_;
  std::string incoming_;
};

}  // namespace korvanta::sim
