#pragma once
// The serial line on a Linux tty device (a UART, a USB adapter or a
// pseudo-terminal): raw 1200 bit/s 8N1, no flow control, DTR up, RTS down.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/serial_errors.h"
#include "seams/serial_port.h"

namespace korvanta {

class TermiosSerialPort : public SerialPort {
 public:
  TermiosSerialPort() = default;
  ~TermiosSerialPort() override { Close(); }
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  void Open(const std::string& path) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  void Write(std::string_view bytes) override;
  std::size_t BytesWaiting() override;
  std::string Read(std::size_t count) override;
  bool WaitForBytes(std::size_t count, std::int64_t timeout_ms) override;

  // Longest time a write waits for room in the output queue.
  static constexpr int kWriteBoundMs = 5000;

 private:
  [[noreturn]] void Fail(ErrorNumber number, const std::string& reason) const;
  [[noreturn]] void Disconnected() const;
  void CheckLineErrors();
  // Moves what the line holds into the port's own buffer.
  void TakeIn();

  int fd_ = -1;
  std::string path_;
  bool counters_supported_ = false;
  LineCounts counts_;
  std::string received_;  // taken from the line, not yet read
};

}  // namespace korvanta
