#include "scripted_terminal.h"

#include <algorithm>

namespace korvanta::testing {

void ScriptedTerminal::Key(const std::string& key, std::int64_t after_ms) {
  std::int64_t base = std::max(last_at_ms_, clock_.MonotonicMs());
  KeyAt(key, base + after_ms);
}

void ScriptedTerminal::Type(const std::string& text, bool enter) {
  for (char c : text) Key(std::string(1, c));
  if (enter) Key(keys::kEnter);
}

void ScriptedTerminal::KeyAt(const std::string& key, std::int64_t at_ms) {
  last_at_ms_ = std::max(last_at_ms_, at_ms);
  script_.push_back({last_at_ms_, key});
}

void ScriptedTerminal::Show(const Screen& screen) {
  shown_ = screen;
  ++shows_;
}

void ScriptedTerminal::Deliver() {
  while (!script_.empty() && script_.front().at_ms <= clock_.MonotonicMs()) {
    waiting_.push_back(script_.front().key);
    script_.pop_front();
  }
}

std::size_t ScriptedTerminal::KeysWaiting() {
  Deliver();
  return waiting_.size();
}

std::string ScriptedTerminal::TakeKey() {
  Deliver();
  if (waiting_.empty() && script_.empty() && end_when_exhausted_) throw ScriptEnded{};
  if (waiting_.empty()) return {};
  std::string key = waiting_.front();
  waiting_.pop_front();
  return key;
}

bool ScriptedTerminal::WaitForKeys(std::size_t count, std::int64_t timeout_ms) {
  Deliver();
  const std::int64_t deadline = clock_.MonotonicMs() + timeout_ms;
  while (waiting_.size() <= count) {
    if (script_.empty()) {
      if (timeout_ms < 0) throw ScriptEnded{};
      clock_.Advance(deadline - clock_.MonotonicMs());
      return false;
    }
    std::int64_t next = script_.front().at_ms;
    if (timeout_ms >= 0 && next > deadline) {
      clock_.Advance(deadline - clock_.MonotonicMs());
      return false;
    }
    clock_.Advance(next - clock_.MonotonicMs());
    Deliver();
  }
  return true;
}

void ScriptedTerminal::Flush() {
  Deliver();
  flushed_ += static_cast<int>(waiting_.size());
  waiting_.clear();
}

}  // namespace korvanta::testing
