#include "app/scan_recording.h"

// Where the recorder's libraries are missing, --record is refused at the
// command line (ScanCanRecord) and nothing below the #else is ever reached.
#if KORVANTA_SCAN_RECORDS

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/recording_directory.h"
#include "app/recording_time.h"
#include "base/terminal_safe_text.h"
#include "platform/audio/alsa_capture.h"
#include "rec/capture_pace.h"
#include "rec/recorder.h"
#include "rec/strength_figures.h"

namespace korvanta {
namespace {

using namespace korvanta::rec;

// The card's wait, short enough that the end is never waited for long.
constexpr int kReadTimeoutMs = 200;
// The strength series: the stopping reading, then one at most this often
// (korvanta-rec's own poll), not every look of the scan.
constexpr std::int64_t kStrengthEveryMs = 500;
// Finish waits this long at most for the block that holds a take's end.
constexpr std::int64_t kEndWaitMs = 2000;

using recording::Clock;
using recording::Extension;
using recording::MonotonicMs;
using recording::UtcMs;

// A stop the scan ended before its time: the take says so.
std::string CutShort(scan::MemoryScanEnd end) {
  switch (end) {
    case scan::MemoryScanEnd::kTakenOver: return "the operator tuned the receiver elsewhere";
    case scan::MemoryScanEnd::kRefused:
    case scan::MemoryScanEnd::kFailed: return "the scan ended early: the server failed";
    case scan::MemoryScanEnd::kDone:
    case scan::MemoryScanEnd::kQuit:
    case scan::MemoryScanEnd::kInterrupted: break;
  }
  return "";
}

void CheckDirectory(const std::string& directory) {
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0) {
    throw std::runtime_error("--record " + TerminalSafeText(directory) + ": " + std::strerror(errno));
  }
  if (!S_ISDIR(st.st_mode)) throw std::runtime_error("--record " + TerminalSafeText(directory) + ": not a directory");
  if (::access(directory.c_str(), W_OK | X_OK) != 0) {
    throw std::runtime_error("--record " + TerminalSafeText(directory) + ": " + std::strerror(errno));
  }
}

RecorderSettings SettingsFor(const ScanRecordOptions& o, const AlsaCapture& capture) {
  RecorderSettings s;
  s.rate = static_cast<int>(capture.rate());
  s.channels = static_cast<int>(capture.channels());
  s.pre_roll_frames = static_cast<std::size_t>(std::llround(o.pre_roll_s * capture.rate()));
  s.min_frames = static_cast<std::uint64_t>(std::llround(o.min_length_s * capture.rate()));
  s.max_frames = static_cast<std::uint64_t>(std::llround(o.max_length_s * capture.rate()));
  s.max_bytes = o.max_bytes;
  s.name_template = o.name_template.empty() ? std::string(kDefaultTemplate) : o.name_template;
  s.extension = Extension(o.format);
  return s;
}

}  // namespace

bool ScanCanRecord() { return true; }

// The card is read on a thread of its own, so that no audio is lost while
// the scan waits on the server; the recorder is shared under one lock.
struct ScanRecording::Inside {
  explicit Inside(const ScanRecordOptions& o)
      : capture(o.audio_device, o.rate, o.channels),
        settings(SettingsFor(o, capture)),
        files(o.directory, o.format, settings.rate, settings.channels),
        recorder(settings, files),
        reader([this] { Read(); }) {}

  ~Inside() { StopReading(); }

  void StopReading() {
    {
      const std::lock_guard<std::mutex> hold(lock);
      ending = true;
    }
    changed.notify_all();
    if (reader.joinable()) reader.join();
  }

  // The reading thread: a block, paced by the clock (a device may hand its
  // frames faster than real time; a card's own drift is let be), into the
  // recorder.
  void Read() {
    std::vector<std::int16_t> block(capture.period_frames() * capture.channels());
    const std::int64_t start_mono = MonotonicMs();
    std::uint64_t frames_read = 0;
    std::int64_t next_sync = start_mono + 1000;
    try {
      for (;;) {
        const std::size_t frames = capture.Read(block, kReadTimeoutMs);
        frames_read += frames;
        const std::int64_t ahead = MsToHoldCapture(frames_read, capture.rate(), MonotonicMs() - start_mono);
        std::unique_lock<std::mutex> hold(lock);
        if (changed.wait_for(hold, std::chrono::milliseconds(ahead), [this] { return ending; })) {
          return;
        }
        if (frames > 0) Deliver(std::span<const std::int16_t>(block.data(), frames * capture.channels()), UtcMs());
        if (MonotonicMs() >= next_sync) {
          recorder.Sync();
          next_sync += 1000;
        }
      }
    } catch (const std::exception& problem) {
      const std::lock_guard<std::mutex> hold(lock);
      Fail(problem.what());
    }
  }

  // Under the lock: the take closed whole up to here, and marked, rather
  // than left without its end; what failed kept for the scan to end on.
  void Fail(const std::string& why) {
    failure = why;
    try {
      if (recorder.Recording()) CloseTake(UtcMs(), "ended early: " + failure);
    } catch (const std::exception&) {
      // the disk that failed the take fails its end too: told by `failure`
    }
    end_at.reset();
    changed.notify_all();
  }

  // The time of the audio the recorder has: a block's, else now.
  std::int64_t AudioUtc() const { return last_block_utc != 0 ? last_block_utc : UtcMs(); }

  // A block whose last frame is at `utc_ms`: up to a take's end into it,
  // the rest into the pre-roll.
  void Deliver(std::span<const std::int16_t> samples, std::int64_t utc_ms) {
    last_block_utc = utc_ms;
    if (end_at && recorder.Recording() && utc_ms > *end_at) {
      const auto channels = static_cast<std::size_t>(capture.channels());
      const std::size_t frames = samples.size() / channels;
      const auto after = static_cast<std::size_t>((utc_ms - *end_at) * capture.rate() / 1000);
      const std::size_t before = frames - std::min(frames, after);
      recorder.Audio(samples.first(before * channels), *end_at);
      CloseTake(*end_at, end_reason);
      samples = samples.subspan(before * channels);
    }
    recorder.Audio(samples, utc_ms);
  }

  // Under the lock.
  void CloseTake(std::int64_t utc_ms, const std::string& partial) {
    end_at.reset();
    changed.notify_all();
    recorder.Stop(utc_ms, partial);
  }

  AlsaCapture capture;
  RecorderSettings settings;
  RecordingDirectory files;
  Recorder recorder;
  std::mutex lock;
  std::condition_variable changed;
  bool ending = false;
  std::string failure;
  std::int64_t last_block_utc = 0;
  std::optional<std::int64_t> end_at;  // the open take ends there, to the frame
  std::string end_reason;
  std::string mode;  // the take's, for its strength lines
  std::int64_t last_strength_ms = 0;
  std::thread reader;  // last: it starts on everything above
};

namespace {

std::unique_ptr<ScanRecording::Inside> Open(const ScanRecordOptions& options) {
  CheckDirectory(options.directory);
  return std::make_unique<ScanRecording::Inside>(options);
}

}  // namespace

ScanRecording::ScanRecording(const ScanRecordOptions& options) : inside_(Open(options)) {}

ScanRecording::~ScanRecording() = default;

std::string ScanRecording::Stopped(const scan::Hit& hit, const std::string& mode, const std::string& station) {
  Inside& in = *inside_;
  const std::lock_guard<std::mutex> hold(in.lock);
  if (!in.failure.empty()) return "";
  try {
    // A take whose end has not come in yet: closed where the audio is.
    if (in.recorder.Recording()) in.CloseTake(in.AudioUtc(), in.end_reason);
    // What the receiver heard since the tuning: earlier audio is another
    // memory's.
    in.recorder.Start({hit.start_utc_ms, hit.channel.hz, mode, station},
                      "scan stop memory " + std::to_string(hit.channel.number), in.AudioUtc(),
                      hit.tuned_utc_ms);
    in.mode = mode;
    in.last_strength_ms = 0;
    return in.recorder.CurrentPath();
  } catch (const std::exception& problem) {
    in.Fail(problem.what());
    return "";
  }
}

void ScanRecording::Heard(const scan::Hit& hit, double db) {
  Inside& in = *inside_;
  const std::lock_guard<std::mutex> hold(in.lock);
  if (!in.recorder.Recording() || in.end_at) return;
  const std::int64_t now = UtcMs();
  if (in.last_strength_ms != 0 && now - in.last_strength_ms < kStrengthEveryMs) return;
  in.last_strength_ms = now;
  try {
    in.recorder.Note({now, 0, "strength", hit.channel.hz, in.mode, FiguresOfDb(db), ""});
  } catch (const std::exception& problem) {
    in.Fail(problem.what());
  }
}

void ScanRecording::Resumed(const scan::Hit& hit) {
  Inside& in = *inside_;
  const std::lock_guard<std::mutex> hold(in.lock);
  if (!in.recorder.Recording()) return;
  in.end_at = hit.end_utc_ms;
  in.end_reason = CutShort(hit.ended_by);
}

std::string ScanRecording::Failure() const {
  const std::lock_guard<std::mutex> hold(inside_->lock);
  return inside_->failure;
}

std::vector<std::string> ScanRecording::Finish() {
  Inside& in = *inside_;
  {
    std::unique_lock<std::mutex> hold(in.lock);
    // The block that holds the last take's end comes within a period.
    in.changed.wait_for(hold, std::chrono::milliseconds(kEndWaitMs), [&] { return !in.end_at || !in.failure.empty(); });
    try {
      if (in.recorder.Recording()) in.CloseTake(in.end_at.value_or(in.AudioUtc()), in.end_reason);
    } catch (const std::exception& problem) {
      if (in.failure.empty()) in.failure = problem.what();
    }
  }
  in.StopReading();

  std::vector<std::string> lines;
  std::uint64_t frames = 0;
  int kept = 0, dropped = 0;
  for (const TakeRecord& t : in.recorder.Takes()) {
    if (!t.kept) {
      ++dropped;
      continue;
    }
    ++kept;
    frames += t.frames;
    lines.push_back(Clock(t.frames, in.capture.rate()) + "  " + TerminalSafeText(t.path) + "  " +
                    TerminalSafeText(t.started_by) + (t.parts > 1 ? " (" + std::to_string(t.parts) + " parts)" : ""));
  }
  lines.push_back(std::to_string(kept) + " recording(s) kept, " + Clock(frames, in.capture.rate()) + " recorded; " +
                  std::to_string(dropped) + " shorter than --min-length dropped");
  if (in.capture.overruns() > 0) {
    lines.push_back(std::to_string(in.capture.overruns()) + " capture overrun(s): audio was lost");
  }
  return lines;
}

}  // namespace korvanta

#else

#include <stdexcept>

namespace korvanta {

struct ScanRecording::Inside {};

bool ScanCanRecord() { return false; }

ScanRecording::ScanRecording(const ScanRecordOptions&) {
  throw std::runtime_error("this korvanta-scan was built without the recorder's libraries");
}
ScanRecording::~ScanRecording() = default;
std::string ScanRecording::Stopped(const scan::Hit&, const std::string&, const std::string&) { return ""; }
void ScanRecording::Heard(const scan::Hit&, double) {}
void ScanRecording::Resumed(const scan::Hit&) {}
std::string ScanRecording::Failure() const { return ""; }
std::vector<std::string> ScanRecording::Finish() { return {}; }

}  // namespace korvanta

#endif
