/*
 * Keeps the state of one channel visit, from Tuned through the readings to a move on or a resume.
 * Reading looks for a signal until the stop and follows it afterwards, and both paths and Tick
 * leave the ending of a stop to Over.
 */
#include "scan/memory_scan_machine.h"

namespace korvanta::scan {

void MemoryScanMachine::Tuned(std::int64_t at_ms) {
  tuned_at_ms_ = at_ms;
  run_ = 0;
  stopped_ = false;
  on_ = false;
  reason_ = ResumeReason::kNone;
}

ScanStep MemoryScanMachine::Reading(std::int64_t at_ms, double db) {
  return stopped_ ? Listening(at_ms, db) : Looking(at_ms, db);
}

ScanStep MemoryScanMachine::Looking(std::int64_t at_ms, double db) {
  if (db >= times_.open_db) {
    // With `confirm` 2 the first strong reading asks for another and the second stops, even past
    // the gaze time.
    if (++run_ < times_.confirm) return ScanStep::kReadAgain;
    stopped_ = true;
    on_ = true;
    stop_at_ms_ = at_ms;
    // A dwell of 0 logs the stop and goes on at once.
    return Over(at_ms) ? ScanStep::kResume : ScanStep::kStop;
  }
  run_ = 0;
  return at_ms - tuned_at_ms_ >= times_.gaze_ms ? ScanStep::kMoveOn : ScanStep::kReadAgain;
}

ScanStep MemoryScanMachine::Listening(std::int64_t at_ms, double db) {
  // Between the two levels the state holds: open -12 and hyst 3 drop below -15 and return at -12.
  if (on_ && db < close_db()) {
    on_ = false;
    dropped_at_ms_ = at_ms;  // dead time runs from the last drop
  } else if (!on_ && db >= times_.open_db) {
    on_ = true;
  }
  return Over(at_ms) ? ScanStep::kResume : ScanStep::kReadAgain;
}

ScanStep MemoryScanMachine::Tick(std::int64_t now_ms) {
  if (!stopped_) return ScanStep::kReadAgain;
  return Over(now_ms) ? ScanStep::kResume : ScanStep::kReadAgain;
}

bool MemoryScanMachine::Over(std::int64_t now_ms) {
  // When several limits are due at once, the first in this order gives the reason.
  if (!on_ && times_.dead_ms && now_ms - dropped_at_ms_ >= *times_.dead_ms) {
    reason_ = ResumeReason::kDead;
  } else if (times_.dwell_ms && now_ms - stop_at_ms_ >= *times_.dwell_ms) {
    reason_ = ResumeReason::kDwell;
  } else if (times_.max_linger_ms && now_ms - stop_at_ms_ >= *times_.max_linger_ms) {
    reason_ = ResumeReason::kMaxLinger;
  } else {
    return false;
  }
  return true;
}

}  // namespace korvanta::scan
