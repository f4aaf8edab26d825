#pragma once
// A memory scan through a rigctld-protocol server: each channel tuned, held
// off for the AGC, read fresh until the state machine says stop or move on;
// quiet while moving; the hits written down; the keyboard and the panel's
// operator obeyed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scan/memory_scan_machine.h"
#include "scan/rigctld_client.h"
#include "scan/scan_clock.h"
#include "scan/scan_keys.h"

namespace korvanta::scan {

struct Channel {
  int number = 0;        // the memory's number
  std::string name;      // as a terminal may show it
  std::int64_t hz = 0;
};

enum class OnEnd { kStay, kReturn };

struct MemoryScanPlan {
  std::vector<Channel> channels;
  MemoryScanTimes times;
  std::int64_t hold_off_ms = 50;   // after a tuning, before the first reading
  std::optional<int> passes = 1;   // nothing: until stopped
  OnEnd on_end = OnEnd::kStay;
  bool quiet = true;               // speaker volume 0 while moving
  // Quiet by "U MUTE" (the speaker alone) instead of the volume, which the
  // panel's port and rigctld move with the line level: a recording on the
  // line output goes on hearing the channel before its stop.
  bool quiet_by_mute = false;
  bool lockout = false;            // a channel that made a stop is passed over after it
};

enum class MemoryScanEnd {
  kDone,         // every pass finished
  kQuit,         // q on the companion's keyboard: the receiver stays
  kInterrupted,  // Ctrl+C or SIGTERM
  kTakenOver,    // the panel's operator tuned elsewhere
  kRefused,      // the server would not take a set
  kFailed,       // the server went away or answered nonsense
};

struct Hit {
  Channel channel;
  std::int64_t tuned_utc_ms = 0;   // the receiver came to the channel's frequency: what it heard since is the channel's
  std::int64_t start_utc_ms = 0;   // the reading that stopped the scan
  std::int64_t end_utc_ms = 0;     // when the scan went on (or ended)
  double peak_db = 0;
  double mean_db = 0;              // of the readings while the signal was on
  int readings = 0;                // those readings
  ResumeReason reason = ResumeReason::kNone;
  // How the scan ended, when that ended the stop; kDone while it goes on.
  MemoryScanEnd ended_by = MemoryScanEnd::kDone;
};

struct MemoryScanResult {
  MemoryScanEnd end = MemoryScanEnd::kDone;
  std::string message;                    // for every end but kDone and kQuit
  std::vector<Hit> hits;
  int channels_tuned = 0;
  std::optional<std::int64_t> found_hz;   // where the receiver was before
  bool returned = false;                  // put back there (--on-end return)
  bool volume_restored = false;           // the speaker volume as it was found
  bool volume_unknown = false;            // it read 0: left alone all along
  int mute_refused = 0;                   // quiet_by_mute: the server's RPRT code against it (left audible)
  std::string restore_problem;
};

// What the scan tells as it goes (a stop began, a stop ended, paused): for
// the operator's terminal, and a recording of the stops.
struct ScanEvents {
  std::function<void(const Hit&)> stopped;
  // Every reading while stopped, the stopping one first (after `stopped`).
  std::function<void(const Hit&, double db)> heard;
  std::function<void(const Hit&)> resumed;
  std::function<void(const Channel&, bool paused)> paused;
};

MemoryScanResult RunMemoryScan(RigctldClient& rig, ScanClock& clock, ScanKeys& keys, const MemoryScanPlan& plan,
                               const ScanEvents& events);

}  // namespace korvanta::scan
