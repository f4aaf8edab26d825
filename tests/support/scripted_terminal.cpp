/*
 * Plays a time-ordered script of keys, modifier presses and actions on a fake clock. New entries
 * go in through Insert; Deliver takes out those that have come due, filling the type-ahead buffer
 * or running the action. Taking, counting and flushing keys deliver first, so they act on the
 * state at the current clock time. Both blocking waits share WaitUntil, which moves the clock from
 * entry to entry.
 */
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
  Insert({at_ms, key, {}, false});
}

void ScriptedTerminal::DoAt(std::function<void()> action, std::int64_t at_ms) {
  Insert({at_ms, {}, std::move(action), false});
}

void ScriptedTerminal::Insert(Event event) {
  // An entry placed earlier does not pull the base back: after KeyAt at 500 and then at 200, a Key
  // with delay 10 is due at 510, unless the clock is already past 500.
  last_at_ms_ = std::max(last_at_ms_, event.at_ms);
  // Entries due at the same time keep their order of insertion, which keeps the characters of
  // Type, all with delay 0, in sequence.
  auto later = std::upper_bound(script_.begin(), script_.end(), event.at_ms,
                                [](std::int64_t at, const Event& e) { return at < e.at_ms; });
  script_.insert(later, std::move(event));
}

void ScriptedTerminal::Modifier(std::int64_t after_ms) {
  std::int64_t base = std::max(last_at_ms_, clock_.MonotonicMs());
  Insert({base + after_ms, {}, {}, true});
}

void ScriptedTerminal::Do(std::function<void()> action, std::int64_t after_ms) {
  std::int64_t base = std::max(last_at_ms_, clock_.MonotonicMs());
  DoAt(std::move(action), base + after_ms);
}

void ScriptedTerminal::Show(const Screen& screen) {
  shown_ = screen;
  ++shows_;
  if (on_show_) on_show_(screen);
}

void ScriptedTerminal::Deliver() {
  while (!script_.empty() && script_.front().at_ms <= clock_.MonotonicMs()) {
    // Taken out of the script before it runs, since an action may itself insert entries.
    Event event = std::move(script_.front());
    script_.pop_front();
    if (event.action) {
      event.action();
    } else if (event.modifier) {
      ++presses_;
    } else {
      ++presses_;
      waiting_.push_back(event.key);
    }
  }
}

std::size_t ScriptedTerminal::KeysWaiting() {
  Deliver();
  return waiting_.size();
}

std::string ScriptedTerminal::TakeKey() {
  Deliver();
  // While entries are still due later, an empty buffer gives an empty text instead of the
  // exception.
  if (waiting_.empty() && script_.empty() && end_when_exhausted_) throw ScriptEnded{};
  if (waiting_.empty()) return {};
  std::string key = waiting_.front();
  waiting_.pop_front();
  return key;
}

bool ScriptedTerminal::WaitForKeys(std::size_t count, std::int64_t timeout_ms) {
  return WaitUntil([&] { return waiting_.size() > count; }, timeout_ms);
}

std::uint64_t ScriptedTerminal::KeyPresses() {
  Deliver();
  return presses_;
}

bool ScriptedTerminal::WaitForKeyPress(std::uint64_t seen, std::int64_t timeout_ms,
                                       const std::function<bool()>& stop) {
  return WaitUntil([&] { return presses_ > seen; }, timeout_ms, stop);
}

bool ScriptedTerminal::WaitUntil(const std::function<bool()>& done, std::int64_t timeout_ms,
                                 const std::function<bool()>& stop) {
  Deliver();
  const std::int64_t deadline = clock_.MonotonicMs() + timeout_ms;
  while (!done()) {
    clock_.BeforeSleep();
    // An entry due exactly at the deadline still counts: from 1000 with a time-out of 100, one at
    // 1100 is delivered, but one at 1101 stays in the script and the clock stops at 1100.
    if (script_.empty() || (timeout_ms >= 0 && script_.front().at_ms > deadline)) {
      if (timeout_ms < 0) throw ScriptEnded{};
      clock_.Advance(deadline - clock_.MonotonicMs());
      return false;
    }
    clock_.Advance(script_.front().at_ms - clock_.MonotonicMs());
    Deliver();
    if (stop && stop()) return done();
  }
  return true;
}

void ScriptedTerminal::Flush() {
  // Keys already due are dropped and counted too; their presses stay in presses_.
  Deliver();
  flushed_ += static_cast<int>(waiting_.size());
  waiting_.clear();
}

}  // namespace korvanta::testing
