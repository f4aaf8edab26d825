#pragma once
// A serial port whose incoming bytes follow a script on a FakeClock: bytes
// waiting now, bytes due later, and an answer to each write.
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "base/run_time_error.h"
#include "fake_clock.h"
#include "seams/serial_line.h"

namespace korvanta::testing {

class ScriptPort : public SerialLine {
 public:
  explicit ScriptPort(FakeClock& clock) : clock_(clock) {}

  // Bytes that arrive `after_ms` from now.
  void Arrive(std::string bytes, std::int64_t after_ms = 0) {
    due_.push_back({clock_.MonotonicMs() + after_ms, std::move(bytes)});
  }
  // What the receiver sends back for each write (nothing by default).
  std::function<std::string(std::string_view)> answer;

  void Open(const std::string& path) override {
    if (fail_open) throw RunTimeError(ErrorNumber::kFileNotFound, path);
    open_ = true;
    ++opens;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  void Write(std::string_view bytes) override {
    if (gone) throw RunTimeError(ErrorNumber::kDeviceIoError, "gone");
    written += bytes;
    if (answer) incoming_ += answer(bytes);
  }
  std::size_t BytesWaiting() override {
    if (gone) throw RunTimeError(ErrorNumber::kDeviceIoError, "gone");
    Deliver();
    return incoming_.size();
  }
  std::string Read(std::size_t count) override {
    if (gone) throw RunTimeError(ErrorNumber::kDeviceIoError, "gone");
    Deliver();
    std::string bytes = incoming_.substr(0, count);
    incoming_.erase(0, bytes.size());
    return bytes;
  }
  bool WaitForBytes(std::size_t count, std::int64_t timeout_ms) override {
    if (gone) throw RunTimeError(ErrorNumber::kDeviceIoError, "gone");
    const std::int64_t end = clock_.MonotonicMs() + timeout_ms;
    for (;;) {
      Deliver();
      if (incoming_.size() > count) return true;
      clock_.BeforeSleep();
      if (due_.empty() || due_.front().at_ms > end) {
        clock_.Advance(end - clock_.MonotonicMs());
        return false;
      }
      clock_.Advance(due_.front().at_ms - clock_.MonotonicMs());
    }
  }

  std::string written;
  bool gone = false;       // the device vanished: every operation throws 57
  bool fail_open = false;
  int opens = 0;

 private:
  struct Due {
    std::int64_t at_ms;
    std::string bytes;
  };
  void Deliver() {
    while (!due_.empty() && due_.front().at_ms <= clock_.MonotonicMs()) {
      incoming_ += due_.front().bytes;
      due_.pop_front();
    }
  }

  FakeClock& clock_;
  std::deque<Due> due_;
  std::string incoming_;
  bool open_ = false;
};

}  // namespace korvanta::testing
