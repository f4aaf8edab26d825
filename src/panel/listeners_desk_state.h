#pragma once
// What the operator asked for beyond the panel itself: who is on the air
// (rows 20-23), the signal log, the frequency correction. All off unless
// the run is given them; off, the panel is exactly as without this.
#include <cstdint>
#include <optional>
#include <string>

#include "base/frequency_correction.h"
#include "desk/schedule_entry.h"
#include "desk/schedule_source.h"
#include "desk/signal_log.h"
#include "desk/strength_scale.h"
#include "seams/append_file.h"
#include "seams/utc_clock.h"

namespace korvanta {

struct DeskReading {
  LogSetup setup;
  float raw = 0;
  float shown_db = 0;
};

struct ListenersDesk {
  const UtcClock* utc = nullptr;  // set whenever a schedule or a log is
  const Schedule* schedule = nullptr;
  // Where `schedule` is read from, when it may be read again; null in runs
  // given a schedule as it stands.
  ScheduleSource* schedule_source = nullptr;
  AppendFile* signal_log = nullptr;  // null also once a write failed
  bool log_header_due = false;       // the file was empty
  bool log_reopen_told = false;      // that its name led to a new file
  std::int64_t log_dropped = 0;      // lines a reader did not take
  bool log_drop_told = false;
  bool log_count_told = false;
  SignalLogInterval log_interval{1000};
  FrequencyCorrection correction;
  // Raw readings to dBm for the logs and the network's STRENGTH: the
  // built-in table unless the operator gave one.
  StrengthScale strength_scale;
  std::string start_message;  // told once, after the first full panel

  // The logbook (--logbook): the W key appends a reception to it.
  AppendFile* logbook = nullptr;  // null also once a write failed
  bool logbook_header_due = false;
  // The last reading, with the set-up it was attributed to.
  std::optional<DeskReading> last_reading;

  // What the strip shows now, so that it is redrawn only on a change.
  bool strip_shown = false;
  std::int64_t strip_hz = 0;
  std::string strip_mode;
  std::int64_t strip_minute = 0;  // minutes since 1970
};

}  // namespace korvanta
