#pragma once
// A terminal driven by a script of keys, each due at a time on a FakeClock.
// Waiting for a key moves the clock to the next key's time. When the script
// is used up, a wait without a limit throws ScriptEnded, so a test never hangs.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "base/pc_keys.h"
#include "screen/screen.h"
#include "fake_clock.h"
#include "seams/terminal.h"

namespace korvanta::testing {

struct ScriptEnded : std::exception {
  const char* what() const noexcept override { return "the key script has ended"; }
};

// Key texts of the PC keyboard, as texts.
namespace keys {
inline const std::string kUp{::korvanta::keys::kUp};
inline const std::string kDown{::korvanta::keys::kDown};
inline const std::string kLeft{::korvanta::keys::kLeft};
inline const std::string kRight{::korvanta::keys::kRight};
inline const std::string kHome{::korvanta::keys::kHome};
inline const std::string kEnd{::korvanta::keys::kEnd};
inline const std::string kPgUp{::korvanta::keys::kPgUp};
inline const std::string kPgDn{::korvanta::keys::kPgDn};
inline const std::string kIns{::korvanta::keys::kIns};
inline const std::string kDel{::korvanta::keys::kDel};
inline const std::string kF1{::korvanta::keys::kF1};
inline const std::string kEnter(1, ::korvanta::keys::kEnter);
inline const std::string kEsc(1, ::korvanta::keys::kEsc);
inline const std::string kTab(1, ::korvanta::keys::kTab);
inline const std::string kBackspace(1, ::korvanta::keys::kBackspace);
inline const std::string kCtrlC(1, ::korvanta::keys::kCtrlC);
}  // namespace keys

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(FakeClock& clock) : clock_(clock) {}

  // A key due `after_ms` after the previous scripted key (or after now, for
  // the first one).
  void Key(const std::string& key, std::int64_t after_ms = 0);
  // Each character of `text` as a key, then Enter.
  void Type(const std::string& text, bool enter = true);
  // A key pressed at an absolute monotonic time.
  void KeyAt(const std::string& key, std::int64_t at_ms);
  // A key that goes down without giving a key text (Shift alone), `after_ms`
  // after the previous entry.
  void Modifier(std::int64_t after_ms = 0);
  // Something done to the outside world (the receiver goes silent, ...) at
  // its place in the script, `after_ms` after the previous entry; no key.
  void Do(std::function<void()> action, std::int64_t after_ms = 0);
  // The same at an absolute monotonic time (the script stays in time order).
  void DoAt(std::function<void()> action, std::int64_t at_ms);

  void Show(const Screen& screen) override;
  std::string TakeKey() override;
  bool WaitForKeys(std::size_t count, std::int64_t timeout_ms) override;
  std::uint64_t KeyPresses() override;
  bool WaitForKeyPress(std::uint64_t seen, std::int64_t timeout_ms,
                       const std::function<bool()>& stop) override;
  void Flush() override;
  void Beep() override { ++beeps_; }

  // With this on, taking a key when the whole script has been used up throws
  // ScriptEnded: a program that polls without blocking (a receiver is known,
  // or a sweep runs) then stops at the end of the script instead of running on.
  void set_end_when_exhausted(bool on) { end_when_exhausted_ = on; }

  // Keys in the type-ahead buffer now (those due delivered first).
  std::size_t KeysWaiting();
  int beeps() const { return beeps_; }
  int flushed_keys() const { return flushed_; }
  std::size_t keys_left() const { return script_.size() + waiting_.size(); }
  // The last screen painted by Show, with its cursor.
  const Screen& shown() const { return shown_; }
  int shows() const { return shows_; }
  // Called with every screen painted, for tests that look at each frame.
  void set_on_show(std::function<void(const Screen&)> watcher) { on_show_ = std::move(watcher); }

 private:
  struct Event {
    std::int64_t at_ms;
    std::string key;
    std::function<void()> action;  // set for a scripted action instead of a key
    bool modifier = false;         // a key down that gives no key text
  };
  void Deliver();  // moves due keys into the type-ahead buffer
  void Insert(Event event);
  // Moves the clock to each next scripted entry until `done` holds, `stop`
  // (when given) does, or the time-out passes; a wait without limit past the
  // script's end throws. Returns done().
  bool WaitUntil(const std::function<bool()>& done, std::int64_t timeout_ms,
                 const std::function<bool()>& stop = {});

  FakeClock& clock_;
  std::deque<Event> script_;
  std::deque<std::string> waiting_;
  std::int64_t last_at_ms_ = 0;
  Screen shown_;
  int shows_ = 0;
  std::function<void(const Screen&)> on_show_;
  int beeps_ = 0;
  int flushed_ = 0;
  bool end_when_exhausted_ = false;
  std::uint64_t presses_ = 0;
};

}  // namespace korvanta::testing
