#pragma once
// The serial line to the receiver: 1200 bit/s, 8N1, raw, no flow control.
// Failures are thrown as RunTimeError (device I/O error 57, file not found 53,
// path/file access error 75, device timeout 24).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvanta {

class SerialLine {
 public:
  virtual ~SerialLine() = default;
  // Opens `path` with the fixed line settings; closes an open channel first.
  virtual void Open(const std::string& path) = 0;
  // Waits for queued output, drops DTR, closes. Never throws.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Queues bytes unchanged.
  virtual void Write(std::string_view bytes) = 0;
  // Received bytes not yet read; 0 when the channel is closed or gone.
  virtual std::size_t BytesWaiting() = 0;
  // Reads up to `count` waiting bytes, in order. A line error (overrun, parity,
  // framing, break) or a vanished device throws.
  virtual std::string Read(std::size_t count) = 0;
  // Blocks until more than `count` bytes are waiting or `timeout_ms` passed.
  // Returns whether the count was exceeded. A vanished device throws.
  virtual bool WaitForBytes(std::size_t count, std::int64_t timeout_ms) = 0;
  // Bytes written but not yet sent by the device; 0 when it cannot tell or
  // hands bytes on at once.
  virtual std::size_t OutputQueued() { return 0; }
};

}  // namespace korvanta
