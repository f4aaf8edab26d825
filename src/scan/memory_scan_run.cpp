#include "scan/memory_scan_run.h"

#include <algorithm>
#include <set>

#include "base/frequency_text.h"
#include "scan/scan_run.h"

namespace korvanta::scan {
namespace {

std::string Mhz(std::int64_t hz) { return MhzText(hz, 5) + " MHz"; }

// A server that keeps single-precision MHz reads a hertz or so off.
constexpr std::int64_t kReadBackToleranceHz = 2;
// Between readings while stopped: the panel polls about every 50 ms at
// 1200 bit/s, so a drop, and the end of a dead time, are seen within about
// a poll.
constexpr std::int64_t kListenGapMs = 50;
// While paused: how often the scan looks whether the operator retuned.
constexpr std::int64_t kPausedLookMs = 1000;
constexpr int kTimedOutReport = -5;

// Why the scan ends early; thrown inside, caught once.
struct Stop {
  MemoryScanEnd end;
  std::string message;
};

bool IsEnter(char c) { return c == '\r' || c == '\n'; }

class MemoryScanner {
 public:
  MemoryScanner(RigctldClient& rig, ScanClock& clock, ScanKeys& keys, const MemoryScanPlan& plan,
                const ScanEvents& events)
      : rig_(rig), clock_(clock), keys_(keys), plan_(plan), events_(events), machine_(plan.times) {}

  MemoryScanResult Run() {
    bool connection_lost = false;
    try {
      result_.found_hz = rig_.Frequency();
      if (plan_.quiet && plan_.quiet_by_mute) {
        // Asked once: a server without it leaves the speaker on, since its
        // volume would silence the line level too.
        const int code = rig_.SetSpeakerMute(true);
        if (code == 0) {
          quiet_ = true;
          rig_.Strength();  // as Quiet(): the mute out before the first tuning
        } else {
          result_.mute_refused = code;
        }
      } else if (plan_.quiet) {
        volume_ = rig_.SpeakerVolume();
        // Nothing to come back to: a receiver already silent, or a server
        // that cannot read the volume (Hamlib's driver for this receiver
        // answers 0 whatever it is). Going quiet would leave every stop,
        // and the receiver after the scan, silent.
        result_.volume_unknown = volume_ <= 0;
        if (!result_.volume_unknown) Quiet();
      }
      for (int pass = 0; !plan_.passes || pass < *plan_.passes; ++pass) {
        bool any = false;
        for (const Channel& channel : plan_.channels) {
          if (locked_out_.count(channel.number) != 0) continue;
          any = true;
          Visit(channel);
        }
        if (!any) break;  // every channel locked out
      }
      EndHit(ResumeReason::kNone);
    } catch (const Stop& stop) {
      result_.end = stop.end;
      result_.message = stop.message;
      EndHit(ResumeReason::kNone);
    } catch (const ChannelError& error) {
      result_.end = MemoryScanEnd::kFailed;
      result_.message = error.what();
      EndHit(ResumeReason::kNone);
      connection_lost = true;  // nobody to restore anything through
    } catch (const ProtocolError& error) {
      result_.end = MemoryScanEnd::kFailed;
      result_.message = error.what();
      EndHit(ResumeReason::kNone);
    }
    if (!connection_lost) Restore();
    return result_;
  }

 private:
  void CheckStop() {
    if (clock_.StopAsked()) throw Stop{MemoryScanEnd::kInterrupted, "interrupted"};
  }

  void Tune(const Channel& channel) {
    const int code = rig_.SetFrequency(channel.hz);
    if (code != 0) {
      throw Stop{MemoryScanEnd::kRefused, "the server refused memory " + std::to_string(channel.number) + " (" +
                                              Mhz(channel.hz) + "): " + ReportMeaning(code) +
                                              "; a panel takes a set only while it waits for a command key"};
    }
  }

  bool Quietable() const {
    return plan_.quiet && !result_.volume_unknown && result_.mute_refused == 0;
  }
  void SetVolume(double level) {
    const int code = rig_.SetSpeakerVolume(level);
    if (code != 0) {
      throw Stop{MemoryScanEnd::kRefused, "the server refused the speaker volume (" + ReportMeaning(code) + ")"};
    }
  }
  void SetMute(bool on) {
    const int code = rig_.SetSpeakerMute(on);
    if (code != 0) {
      throw Stop{MemoryScanEnd::kRefused, "the server refused the speaker's mute (" + ReportMeaning(code) + ")"};
    }
  }
  void Quiet() {
    if (!Quietable() || quiet_) return;
    if (plan_.quiet_by_mute) {
      SetMute(true);
    } else {
      SetVolume(0);
    }
    quiet_ = true;
    // A server may carry out a tuning sent after this before it (the panel
    // does the frequency first): a fresh reading is answered only once the
    // volume has gone out, so the next channel is never heard.
    rig_.Strength();
  }
  void Audible() {
    if (!plan_.quiet || !quiet_) return;
    if (plan_.quiet_by_mute) {
      SetMute(false);
    } else {
      SetVolume(volume_);
    }
    quiet_ = false;
  }

  // Keys during a wait of `ms`: true when the operator asked to go on now.
  bool Hold(const Channel& channel, std::int64_t ms) {
    const std::int64_t until = clock_.MonotonicMs() + ms;
    for (;;) {
      const std::int64_t left = std::max<std::int64_t>(0, until - clock_.MonotonicMs());
      const std::optional<char> key = keys_.KeyWithin(left);
      CheckStop();
      if (key) {
        if (*key == 'q' || *key == 'Q') throw Stop{MemoryScanEnd::kQuit, ""};
        if (*key == ' ') return Paused(channel);
        if (IsEnter(*key) && hit_) return true;  // done listening here
      }
      if (!key && clock_.MonotonicMs() >= until) return false;
    }
  }

  // Space: stay on the channel, audible, until Enter (go on) or q.
  bool Paused(const Channel& channel) {
    Audible();
    if (events_.paused) events_.paused(channel, true);
    for (;;) {
      const std::optional<char> key = keys_.KeyWithin(kPausedLookMs);
      CheckStop();
      if (key && (*key == 'q' || *key == 'Q')) throw Stop{MemoryScanEnd::kQuit, ""};
      if (key && IsEnter(*key)) break;
      CheckStillOn(channel);
    }
    if (events_.paused) events_.paused(channel, false);
    return true;
  }

  void CheckStillOn(const Channel& channel) {
    const std::int64_t now_hz = rig_.Frequency();
    if (now_hz > channel.hz + kReadBackToleranceHz || now_hz < channel.hz - kReadBackToleranceHz) {
      throw Stop{MemoryScanEnd::kTakenOver, "the operator took over: the receiver is on " + Mhz(now_hz) +
                                                ", not on memory " + std::to_string(channel.number) + " (" +
                                                Mhz(channel.hz) + ") where the scan put it; left it there"};
    }
  }

  // A reading of this channel's own: asked again while the server has none
  // in time for the tuning, never one from before it.
  // Nothing when the operator went on meanwhile.
  std::optional<double> FreshDb(const Channel& channel) {
    const std::int64_t first_ask_ms = clock_.MonotonicMs();
    LevelAnswer db = rig_.Strength();
    while (!db.value && clock_.MonotonicMs() - first_ask_ms < kNoReadingWindowMs) {
      if (Hold(channel, kNoReadingRetryMs)) return std::nullopt;
      db = rig_.Strength();
    }
    if (!db.value) {
      throw Stop{MemoryScanEnd::kFailed,
                 db.report == kTimedOutReport
                     ? "no strength reading for memory " + std::to_string(channel.number) + " came within " +
                           std::to_string(kNoReadingWindowMs / 1000) +
                           " s (a panel reads the receiver only while it waits for a command key)"
                     : "the server has no strength reading (" + ReportMeaning(db.report) + ")"};
    }
    return db.value;
  }

  void Visit(const Channel& channel) {
    CheckStop();
    Tune(channel);
    // A channel on the frequency tuned before (a list of one) goes on
    // hearing what it heard.
    if (tuned_hz_ != channel.hz) {
      tuned_hz_ = channel.hz;
      tuned_utc_ms_ = clock_.UtcMs();
    }
    ++result_.channels_tuned;
    machine_.Tuned(clock_.MonotonicMs());
    if (Hold(channel, plan_.hold_off_ms)) return;
    for (;;) {
      const std::optional<double> fresh = FreshDb(channel);
      if (!fresh) {
        EndHit(ResumeReason::kNone);
        return;
      }
      const double db = *fresh;
      const std::int64_t at = clock_.MonotonicMs();
      CheckStillOn(channel);
      const ScanStep step = machine_.Reading(at, db);
      if (machine_.stopped() && !hit_) BeginHit(channel);
      if (hit_) Note(db, machine_.signal_on());
      if (step == ScanStep::kMoveOn) return;
      if (step == ScanStep::kResume) {
        EndHit(machine_.resume_reason());
        return;
      }
      if (!machine_.stopped()) {
        // Another look before a stop must be of a newer poll: a set makes
        // the server answer from one that began after it.
        if (Hold(channel, 0)) return;
        Tune(channel);
        continue;
      }
      if (Hold(channel, kListenGapMs)) {
        EndHit(ResumeReason::kNone);
        return;
      }
      if (machine_.Tick(clock_.MonotonicMs()) == ScanStep::kResume) {
        EndHit(machine_.resume_reason());
        return;
      }
    }
  }

  void BeginHit(const Channel& channel) {
    hit_ = Hit{};
    hit_->channel = channel;
    hit_->tuned_utc_ms = tuned_utc_ms_;
    hit_->start_utc_ms = clock_.UtcMs();
    hit_->peak_db = -1e9;
    Audible();
    sum_db_ = 0;
  }
  // The mean is the signal's: readings of the dead time after it dropped
  // are not in it.
  void Note(double db, bool signal_on) {
    const bool first = hit_->readings == 0;
    hit_->peak_db = std::max(hit_->peak_db, db);
    if (signal_on) {
      sum_db_ += db;
      ++hit_->readings;
      hit_->mean_db = sum_db_ / hit_->readings;
    }
    if (first && events_.stopped) events_.stopped(*hit_);
    if (events_.heard) events_.heard(*hit_, db);
  }
  void EndHit(ResumeReason reason) {
    if (!hit_) return;
    hit_->end_utc_ms = clock_.UtcMs();
    hit_->reason = reason;
    hit_->ended_by = result_.end;
    if (plan_.lockout) locked_out_.insert(hit_->channel.number);
    result_.hits.push_back(*hit_);
    if (events_.resumed) events_.resumed(*hit_);
    hit_.reset();
    try {
      if (result_.end == MemoryScanEnd::kDone) Quiet();  // moving on again
    } catch (...) {
      // told by the next set's failure
    }
  }

  void Restore() {
    try {
      if (plan_.quiet && quiet_) {
        const int code = plan_.quiet_by_mute ? rig_.SetSpeakerMute(false) : rig_.SetSpeakerVolume(volume_);
        if (code == 0) quiet_ = false;
      }
      result_.volume_restored = !quiet_;
      const bool stay = plan_.on_end == OnEnd::kStay || result_.end == MemoryScanEnd::kQuit ||
                        result_.end == MemoryScanEnd::kTakenOver;
      if (!stay && result_.found_hz) result_.returned = rig_.SetFrequency(*result_.found_hz) == 0;
    } catch (const std::exception& error) {
      result_.restore_problem = error.what();
    }
    if (!result_.volume_restored && result_.restore_problem.empty()) {
      result_.restore_problem = "the server would not take the speaker volume back";
    }
  }

  RigctldClient& rig_;
  ScanClock& clock_;
  ScanKeys& keys_;
  const MemoryScanPlan& plan_;
  const ScanEvents& events_;
  MemoryScanMachine machine_;
  MemoryScanResult result_;
  std::optional<Hit> hit_;
  double sum_db_ = 0;
  double volume_ = 0;
  bool quiet_ = false;
  std::int64_t tuned_hz_ = 0;
  std::int64_t tuned_utc_ms_ = 0;  // when the receiver came to tuned_hz_
  std::set<int> locked_out_;
};

}  // namespace

MemoryScanResult RunMemoryScan(RigctldClient& rig, ScanClock& clock, ScanKeys& keys, const MemoryScanPlan& plan,
                               const ScanEvents& events) {
  return MemoryScanner(rig, clock, keys, plan, events).Run();
}

}  // namespace korvanta::scan
