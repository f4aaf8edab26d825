#include "scan/scan_run.h"

#include "base/frequency_text.h"

namespace korvanta::scan {
namespace {

std::string Mhz(std::int64_t hz) { return MhzText(hz, 6) + " MHz"; }

// A server that keeps the frequency in single precision (as the panel's
// settings are) reads back up to a hertz or so from what it was given.
constexpr std::int64_t kReadBackToleranceHz = 2;

// Hamlib's "Communication timed out".
constexpr int kTimedOutReport = -5;

std::string NoReadingMessage(std::int64_t hz, int report) {
  if (report == kTimedOutReport) {
    return "no strength reading for " + Mhz(hz) + " came within " +
           std::to_string(kNoReadingWindowMs / 1000) +
           " s (the server timed out; a panel reads the receiver only while it waits for a "
           "command key); stopped rather than record an old reading";
  }
  return "the server has no strength reading at " + Mhz(hz) + " (is the receiver connected?)";
}

// Why a scan stops early; thrown inside the loop, caught once.
struct Stop {
  ScanEnd end;
  std::string message;
};

class Scanner {
 public:
  Scanner(RigctldClient& rig, ScanClock& clock, const ScanPlan& plan, const ProgressSink& progress)
      : rig_(rig), clock_(clock), plan_(plan), progress_(progress) {}

  ScanResult Run() {
    try {
      result_.found_hz = rig_.Frequency();
      const std::size_t total = plan_.points.size() * static_cast<std::size_t>(plan_.passes);
      const std::int64_t began = clock_.MonotonicMs();
      std::size_t done = 0;
      for (int pass = 0; pass < plan_.passes; ++pass) {
        result_.passes.emplace_back();
        for (const std::int64_t hz : plan_.points) {
          result_.passes.back().push_back(Measure(hz, done));
          ++done;
          if (progress_) progress_(done, total, clock_.MonotonicMs() - began);
        }
      }
    } catch (const Stop& stop) {
      result_.end = stop.end;
      result_.message = stop.message;
    } catch (const ChannelError& error) {
      result_.end = ScanEnd::kFailed;
      result_.message = error.what();
      return result_;  // nobody to put the receiver back through
    } catch (const ProtocolError& error) {
      result_.end = ScanEnd::kFailed;
      result_.message = error.what();
    }
    if (result_.end != ScanEnd::kTakenOver) Restore();
    return result_;
  }

 private:
  void CheckStop(std::size_t done) {
    if (clock_.StopAsked()) {
      throw Stop{ScanEnd::kInterrupted, "interrupted after " + std::to_string(done) + " of " +
                                            std::to_string(Total()) + " points"};
    }
  }

  std::size_t Total() const { return plan_.points.size() * static_cast<std::size_t>(plan_.passes); }

  Reading Measure(std::int64_t hz, std::size_t done) {
    CheckStop(done);
    const int code = rig_.SetFrequency(hz);
    if (code != 0) {
      throw Stop{ScanEnd::kRefused, "the server refused the frequency " + Mhz(hz) + " (" +
                                        ReportMeaning(code) + "); a panel takes a set only while it "
                                        "waits for a command key"};
    }
    if (!clock_.Wait(plan_.dwell_ms)) CheckStop(done);
    Reading reading;
    reading.hz = hz;
    // A reading the server had before the set would be the old frequency's:
    // only a value answered for this ask is taken.
    const std::int64_t first_ask_ms = clock_.MonotonicMs();
    LevelAnswer db = rig_.Strength();
    while (!db.value && clock_.MonotonicMs() - first_ask_ms < kNoReadingWindowMs) {
      if (!clock_.Wait(kNoReadingRetryMs)) CheckStop(done);
      db = rig_.Strength();
    }
    if (!db.value) throw Stop{ScanEnd::kFailed, NoReadingMessage(hz, db.report)};
    reading.db = *db.value;
    reading.raw = rig_.RawStrength();
    reading.utc_ms = clock_.UtcMs();
    // A reading taken after someone else retuned belongs to their frequency,
    // not to this point: it is not kept.
    const std::int64_t now_hz = rig_.Frequency();
    if (now_hz > hz + kReadBackToleranceHz || now_hz < hz - kReadBackToleranceHz) {
      throw Stop{ScanEnd::kTakenOver, "the operator took over: the receiver is on " + Mhz(now_hz) +
                                          ", not on " + Mhz(hz) + " where the scan put it; stopped after " +
                                          std::to_string(done) + " of " + std::to_string(Total()) +
                                          " points and left it there"};
    }
    return reading;
  }

  void Restore() {
    if (!result_.found_hz) return;
    try {
      const int code = rig_.SetFrequency(*result_.found_hz);
      if (code == 0) {
        result_.restored = true;
      } else {
        result_.restore_problem = "the server refused it (" + ReportMeaning(code) + ")";
      }
    } catch (const std::exception& error) {
      result_.restore_problem = error.what();
    }
  }

  RigctldClient& rig_;
  ScanClock& clock_;
  const ScanPlan& plan_;
  const ProgressSink& progress_;
  ScanResult result_;
};

}  // namespace

ScanResult RunScan(RigctldClient& rig, ScanClock& clock, const ScanPlan& plan,
                   const ProgressSink& progress) {
  return Scanner(rig, clock, plan, progress).Run();
}

}  // namespace korvanta::scan
