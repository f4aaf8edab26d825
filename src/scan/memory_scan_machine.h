#pragma once
// The memory scan's decisions, apart from any server or clock: fed the
// moments a channel is tuned and the fresh readings taken on it, it says
// when to stop on a channel and when to move on again.
//
// Looking at a new channel: `confirm` fresh readings in a row at or above
// `open_db` stop the scan there; a reading below it breaks the run, and once
// the gaze time since the tuning has passed the scan moves on.
// Stopped: the signal counts as gone once a reading is below
// open_db - hyst_db and as back once one reaches open_db again. The scan
// resumes when the dead time has passed since the last drop (a return
// cancels it), when the dwell time has passed since the stop, or when the
// longest linger has; whichever comes first.
#include <cstdint>
#include <optional>

namespace korvanta::scan {

struct MemoryScanTimes {
  double open_db = 0;          // dB relative to S9
  double hyst_db = 3;
  int confirm = 2;             // at least 1
  std::int64_t gaze_ms = 50;
  // Nothing: infinite. A dwell of 0 resumes at the stop itself, a dead
  // time of 0 at the first reading below the close level.
  std::optional<std::int64_t> dwell_ms;
  std::optional<std::int64_t> dead_ms = 8000;
  std::optional<std::int64_t> max_linger_ms;
};

enum class ScanStep {
  kReadAgain,  // take another fresh reading of this channel
  kMoveOn,     // nothing here: tune the next channel
  kStop,       // a signal: stop here (the stop began with this reading)
  kResume,     // the stop is over: tune the next channel
};

enum class ResumeReason { kNone, kDead, kDwell, kMaxLinger };

class MemoryScanMachine {
 public:
  explicit MemoryScanMachine(const MemoryScanTimes& times) : times_(times) {}

  // A new channel was tuned at `at_ms`.
  void Tuned(std::int64_t at_ms);
  // A fresh reading of the channel, measured at `at_ms`.
  ScanStep Reading(std::int64_t at_ms, double db);
  // Time alone passing while stopped (no reading at hand): kResume when a
  // dwell or linger time is over, else kReadAgain.
  ScanStep Tick(std::int64_t now_ms);

  bool stopped() const { return stopped_; }
  // While stopped: the signal is there (not yet below the close level, or
  // back at open).
  bool signal_on() const { return stopped_ && on_; }
  std::int64_t stop_at_ms() const { return stop_at_ms_; }
  ResumeReason resume_reason() const { return reason_; }
  // The level below which a stopped signal counts as gone.
  double close_db() const { return times_.open_db - times_.hyst_db; }

 private:
  ScanStep Looking(std::int64_t at_ms, double db);
  ScanStep Listening(std::int64_t at_ms, double db);
  bool Over(std::int64_t now_ms);

  MemoryScanTimes times_;
  std::int64_t tuned_at_ms_ = 0;
  int run_ = 0;  // readings in a row at or above open while looking
  bool stopped_ = false;
  std::int64_t stop_at_ms_ = 0;
  bool on_ = false;  // the signal, while stopped
  std::int64_t dropped_at_ms_ = 0;
  ResumeReason reason_ = ResumeReason::kNone;
};

}  // namespace korvanta::scan
