/*
 * Stands in for a serial line by passing each write straight to a device model and keeping its
 * answer in a buffer until it is read. Since answers arrive only through Write, waiting can never
 * bring more bytes and just lets the clock run. The public fault flags are checked on each call,
 * so a test can set them between calls.
 */
#include "in_process_port.h"

#include "base/run_time_error.h"

namespace korvanta::sim {

InProcessPort::InProcessPort(Clock& clock, DeviceOptions options)
    : clock_(clock), device_(std::move(options)) {}

void InProcessPort::Open(const std::string& path) {
  if (open_) Close();
  if (fail_open) throw RunTimeError(ErrorNumber::kFileNotFound, path + ": No such file or directory");
  open_ = true;
  ++opens;
}

void InProcessPort::Close() {
  if (!open_) return;
  open_ = false;
  ++closes;
}

void InProcessPort::Write(std::string_view bytes) {
  if (!open_) throw RunTimeError(ErrorNumber::kDeviceIoError, "sim-port: channel not open");
  // A vanished adapter fails writes too, as the real port does (EIO).
  if (unplugged) throw RunTimeError(ErrorNumber::kDeviceIoError, "sim-port: device disconnected");
  written_.append(bytes);
  // What the receiver answers is waiting at once.
  incoming_ += device_.Feed(bytes);
}

std::size_t InProcessPort::BytesWaiting() {
  if (!open_ || unplugged) return 0;
  return incoming_.size();
}

std::string InProcessPort::Read(std::size_t count) {
  if (unplugged) throw RunTimeError(ErrorNumber::kDeviceIoError, "sim-port: device disconnected");
  if (line_error_on_read) {
    // Cleared before the throw, so one error is raised and the next Read finds the waiting bytes
    // untouched.
    line_error_on_read = false;
    throw RunTimeError(ErrorNumber::kDeviceIoError, "sim-port: framing error");
  }
  if (!open_) return {};
  std::string bytes = incoming_.substr(0, count);
  incoming_.erase(0, bytes.size());
  return bytes;
}

bool InProcessPort::WaitForBytes(std::size_t count, std::int64_t timeout_ms) {
  if (unplugged) throw RunTimeError(ErrorNumber::kDeviceIoError, "sim-port: device disconnected");
  // Strictly more than count: 0 waits for a first byte, and with count 1 a single waiting byte is
  // not enough.
  if (open_ && incoming_.size() > count) return true;
  // Nothing more can arrive on its own: the whole bound passes.
  if (timeout_ms > 0) clock_.SleepMs(timeout_ms);
  return false;
}

std::string InProcessPort::TakeWritten() {
  std::string taken;
  taken.swap(written_);
  return taken;
}

}  // namespace korvanta::sim
