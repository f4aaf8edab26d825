#pragma once
// Bytes on their way along a 1200 bit/s line: each one is due when its
// transmission would be complete, one byte time after the one before it.
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace korvanta::sim {

using LineClock = std::chrono::steady_clock;

// 10 bits a byte (start, 8 data, stop) at 1200 bit/s.
inline constexpr std::chrono::microseconds kByteTime1200{8333};

class PacedQueue {
 public:
  // A byte time of zero delivers every byte at once.
  explicit PacedQueue(std::chrono::microseconds byte_time = kByteTime1200)
      : byte_time_(byte_time) {}

  void Push(std::string_view bytes, LineClock::time_point now);
  // The bytes that are due at `now`, in order, and no others.
  std::string TakeDue(LineClock::time_point now);
  // Every byte, due or not: what the line had carried already by a moment
  // the queue fell behind. The line is idle again after it.
  std::string TakeAll();
  // When the next byte is due; nothing when the queue is empty.
  std::optional<LineClock::time_point> NextDue() const;
  bool empty() const { return bytes_.empty(); }
  void Clear();

 private:
  struct Entry {
    char byte;
    LineClock::time_point due;
  };
  std::chrono::microseconds byte_time_;
  std::deque<Entry> bytes_;
  LineClock::time_point last_due_{};
};

}  // namespace korvanta::sim
