/*
 * Debounces timed levels into open and close changes, carrying its state from one Feed to the
 * next.
 */
#include "rec/level_trigger.h"

namespace korvanta::rec {

TriggerChange LevelTrigger::Feed(double level, std::int64_t at_ms) {
  if (!open_) {
    if (level < s_.open) {
      run_ = 0;
      return TriggerChange::kNone;
    }
    if (run_++ == 0) onset_ms_ = at_ms;
    if (run_ < s_.confirm) return TriggerChange::kNone;
    open_ = true;
    run_ = 0;
    below_since_.reset();
    return TriggerChange::kOpened;
  }
  // With open 10 and hysteresis 3, a 7 still counts as on and restarts the hang time.
  if (level >= s_.open - s_.hysteresis) {
    below_since_.reset();
    return TriggerChange::kNone;
  }
  if (!below_since_) below_since_ = at_ms;
  // Only a reading can close it: with hang_ms 3000 and low since 1000, one at 4000 or later does.
  if (at_ms - *below_since_ < s_.hang_ms) return TriggerChange::kNone;
  open_ = false;
  below_since_.reset();
  return TriggerChange::kClosed;
}

void LevelTrigger::Forget() {
  run_ = 0;
  below_since_.reset();
}

}  // namespace korvanta::rec
