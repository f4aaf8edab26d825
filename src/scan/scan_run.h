#pragma once
// A scan through a rigctld-protocol server: at each point set the frequency,
// let the AGC settle, read the strength, check the receiver is still where
// the scan put it; at the end put it back where it was found.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scan/reading.h"
#include "scan/rigctld_client.h"
#include "scan/scan_clock.h"

namespace korvanta::scan {

struct ScanPlan {
  std::vector<std::int64_t> points;
  std::int64_t dwell_ms = 0;  // after the set, before the reading
  int passes = 1;
};

enum class ScanEnd {
  kDone,         // every pass finished
  kInterrupted,  // the operator asked to stop (Ctrl+C)
  kTakenOver,    // the receiver was tuned elsewhere while the scan ran
  kRefused,      // the server would not take a frequency
  kFailed,       // the server went away or answered nonsense
};

struct ScanResult {
  ScanEnd end = ScanEnd::kDone;
  std::string message;          // for every end but kDone: what happened, one line
  std::vector<Pass> passes;     // what was measured, the last pass possibly partial
  std::optional<std::int64_t> found_hz;  // where the receiver was before the scan
  bool restored = false;        // it was put back there
  std::string restore_problem;  // why it could not be, when it was tried and failed
};

// Called after every point: points done of all passes, their total, the
// milliseconds since the first set.
using ProgressSink = std::function<void(std::size_t, std::size_t, std::int64_t)>;

ScanResult RunScan(RigctldClient& rig, ScanClock& clock, const ScanPlan& plan,
                   const ProgressSink& progress);

// How long to go on asking for a point's reading when the server has none
// yet (RPRT -11) or none in time for the new frequency (RPRT -5), counted
// from the first ask, and the pause between asks.
inline constexpr std::int64_t kNoReadingRetryMs = 100;
inline constexpr std::int64_t kNoReadingWindowMs = 3000;

}  // namespace korvanta::scan
