#pragma once
// The listener's desk's outside world for in-process runs: a UTC clock that
// moves with the fake clock, and a log file in memory that can be made to
// fail as a full disk does.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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
  // A reader that is not reading (false) drops what TryAppend is given.
  bool TryAppend(std::string_view bytes) override {
    if (!taking_) {
      ++dropped_appends_;
      return false;
    }
    Append(bytes);
    return true;
  }
  // The next FollowName finds another file at the name: an empty one, or
  // one holding `text` already; what was written so far is kept aside.
  NameCheck FollowName() override {
    if (!replaced_) return NameCheck::kSameFile;
    replaced_ = false;
    before_ += text_;
    text_ = replacement_;
    return text_.empty() ? NameCheck::kReopenedEmpty : NameCheck::kReopened;
  }
  void Replace(std::string text = "") {
    replaced_ = true;
    replacement_ = std::move(text);
  }

  // From now on, only this many more bytes fit (negative: no limit).
  void set_room(std::int64_t bytes) { room_ = bytes; }
  void set_taking(bool taking) { taking_ = taking; }
  const std::string& text() const { return text_; }
  // What went to the files the name led to before the last replacement.
  const std::string& before() const { return before_; }
  int appends() const { return appends_; }
  int dropped_appends() const { return dropped_appends_; }

 private:
  std::string text_;
  std::string before_;
  std::string replacement_;
  std::int64_t room_ = -1;
  int appends_ = 0;
  int dropped_appends_ = 0;
  bool taking_ = true;
  bool replaced_ = false;
};

}  // namespace korvanta::testing
