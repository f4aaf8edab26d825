/*
 * Gives each byte a due time when it is pushed and releases bytes in order once that time has
 * come.
 */
#include "paced_queue.h"

#include <algorithm>

namespace korvanta::sim {

void PacedQueue::Push(std::string_view bytes, LineClock::time_point now) {
  for (char c : bytes) {
    // The line is idle from the last byte's end, or busy until then.
    last_due_ = std::max(last_due_, now) + byte_time_;
    bytes_.push_back({c, last_due_});
  }
}

std::string PacedQueue::TakeDue(LineClock::time_point now) {
  std::string due;
  while (!bytes_.empty() && bytes_.front().due <= now) {
    due += bytes_.front().byte;
    bytes_.pop_front();
  }
  return due;
}

std::string PacedQueue::TakeAll() {
  std::string all;
  for (const Entry& entry : bytes_) all += entry.byte;
  Clear();
  return all;
}

std::optional<LineClock::time_point> PacedQueue::NextDue() const {
  if (bytes_.empty()) return std::nullopt;
  return bytes_.front().due;
}

void PacedQueue::Clear() {
  bytes_.clear();
  // Otherwise the next byte would still queue behind the discarded ones.
  last_due_ = {};
}

}  // namespace korvanta::sim
