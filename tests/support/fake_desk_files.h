#pragma once
// The listener's desk's outside world for in-process runs: a UTC clock that
// moves with the fake clock, and a log file in memory that can be made to
// fail as a full disk does.
#include <cstdint>
#include <string>
#include <string_view>

#include "fake_clock.h"
#include "seams/append_file.h"
#include "seams/file_system.h"
#include "seams/utc_clock.h"

namespace korvanta::testing {

class FakeUtcClock : public UtcClock {
 public:
  // UTC `start_unix_ms` at the fake clock's monotonic time 0.
  FakeUtcClock(const FakeClock& clock, std::int64_t start_unix_ms)
      : clock_(clock), start_(start_unix_ms) {}
  std::int64_t UnixMs() const override { return start_ + clock_.MonotonicMs(); }

 private:
  const FakeClock& clock_;
  std::int64_t start_;
};

class FakeAppendFile : public AppendFile {
 public:
  void Append(std::string_view bytes) override {
    ++appends_;
    if (room_ >= 0 && bytes.size() > static_cast<std::size_t>(room_)) {
      throw FileError(ErrorNumber::kDiskFull, "cannot write log: No space left on device",
                      "no space left on device");
    }
    if (room_ >= 0) room_ -= static_cast<std::int64_t>(bytes.size());
    text_ += bytes;
  }
  // From now on, only this many more bytes fit (negative: no limit).
  void set_room(std::int64_t bytes) { room_ = bytes; }
  const std::string& text() const { return text_; }
  int appends() const { return appends_; }

 private:
  std::string text_;
  std::int64_t room_ = -1;
  int appends_ = 0;
};

}  // namespace korvanta::testing
