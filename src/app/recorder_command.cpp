// korvanta-rec: records what the receiver hears from the sound card, on a
// trigger or on timers, and learns the rest through a rigctld-protocol
// server (a panel's --listen port, or Hamlib's rigctld).
#include "app/recorder_command.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/rec_memories.h"
#include "app/rec_options.h"
#include "app/rec_timers.h"
#include "app/recording_directory.h"
#include "app/recording_time.h"
#include "app/schedule_file.h"
#include "base/terminal_safe_text.h"
#include "desk/schedule_lookup.h"
#include "desk/utc_time.h"
#include "seams/file_system.h"
#include "platform/audio/alsa_capture.h"
#include "platform/files/posix_append_file.h"
#include "platform/signals/stop_request.h"
#include "platform/sockets/tcp_line_client.h"
#include "platform/terminal/terminal_output.h"
#include "rec/audio_level.h"
#include "rec/capture_pace.h"
#include "rec/level_trigger.h"
#include "rec/recorder.h"
#include "rec/rig_session.h"
#include "rec/strength_figures.h"
#include "rec/timer_runner.h"
#include "scan/schedule_names.h"

namespace {

using namespace korvanta;
using namespace korvanta::rec;

constexpr int kAnswerTimeoutMs = 5000;

using recording::Clock;
using recording::Extension;
using recording::MonotonicMs;
using recording::UtcMs;

// The operator's log beside the recordings: every take, retune, timer step.
class RecLog {
 public:
  // `over_progress`: standard error is a terminal with the progress line on
  // it, cleared before a line is told.
  RecLog(const std::string& directory, bool over_progress)
      : file_(directory + "/korvanta-rec.log"), over_progress_(over_progress) {}
  void Line(std::int64_t utc_ms, const std::string& text, bool tell = false) {
    file_.Append(IsoUtcText(utc_ms) + " " + text + "\n");
    if (tell) {
      std::fprintf(stderr, "%skorvanta-rec: %s\n", over_progress_ ? "\r\033[K" : "", TerminalSafeText(text).c_str());
    }
  }

 private:
  PosixAppendFile file_;
  bool over_progress_;
};

struct Session {
  const RecOptions& o;
  AlsaCapture& capture;
  RigSession& rig;
  Recorder& recorder;
  RecLog& log;
  const scan::ScheduleNames* schedule;
  const RecMemories& memories;
  RigSetUp set_up;
  LevelTrigger trigger;
  std::optional<TimerRunner> timers;
  // The timer event now in charge of the receiver, and what it tuned.
  std::optional<Occurrence> in_charge;
  std::optional<RigSetUp> tuned_by_timer;
  bool muted = false;         // the speaker, by us, for an unattended event
  bool mute_refused = false;  // the server cannot: told once
  std::string recording_for;  // the take's reason while one is open
  double last_dbfs = -120;
  std::optional<double> last_db;
};

// The schedule's station on the air, else the name of a memory on the
// frequency, else nothing.
std::string Station(const Session& s, std::int64_t utc_ms) {
  std::string name;
  if (s.schedule != nullptr) name = s.schedule->NameAt(s.set_up.hz, ToleranceHz(s.set_up.mode), utc_ms);
  return name.empty() ? MemoryNameAt(s.memories, s.set_up.hz) : name;
}

void StartTake(Session& s, const std::string& why, std::int64_t utc_ms,
               std::optional<std::int64_t> from_utc_ms = std::nullopt) {
  if (s.recorder.Recording()) return;
  s.recorder.Start({utc_ms, s.set_up.hz, s.set_up.mode, Station(s, utc_ms)}, why, utc_ms, from_utc_ms);
  s.recording_for = why;
  s.log.Line(utc_ms, "start " + s.recorder.CurrentPath() + " (" + why + ")");
}

void StopTake(Session& s, std::int64_t utc_ms, const std::string& partial = "") {
  if (!s.recorder.Recording()) return;
  s.recorder.Stop(utc_ms, partial);
  const TakeRecord& take = s.recorder.Takes().back();
  s.log.Line(utc_ms, (take.kept ? "end " : "dropped (shorter than --min-length) ") + take.path + " " +
                         Clock(take.frames, s.capture.rate()));
}

// While an event records unattended the speaker is silent; the line level,
// which the recording hears, is kept.
void Mute(Session& s, bool on, std::int64_t utc_ms) {
  if (on == s.muted || (on && s.mute_refused)) return;
  const int code = s.rig.MuteSpeaker(on);
  if (code == 0) {
    s.muted = on;
  } else if (on) {
    s.mute_refused = true;
    s.log.Line(utc_ms, "the server cannot mute the speaker alone (RPRT " + std::to_string(code) +
                           "); it stays on", true);
  }
}

// Frequency, mode and strength read; a change of set-up is a retune: the
// trigger forgets what it counted, the take notes it, and a timer's control
// ends when the operator moved the receiver.
void Poll(Session& s, std::int64_t utc_ms) {
  const RigSetUp before = s.rig.Read();
  const scan::LevelAnswer strength = s.rig.Strength();
  const RigSetUp after = s.rig.Read();
  if (!(before == after) || !(after == s.set_up)) {
    s.set_up = after;
    s.trigger.Forget();
    s.last_db.reset();
    s.recorder.Note({utc_ms, 0, "retune", after.hz, after.mode, std::nullopt, ""});
    s.log.Line(utc_ms, "retune " + std::to_string(after.hz) + " Hz " + after.mode);
    if (s.tuned_by_timer && !(after == *s.tuned_by_timer)) {
      s.log.Line(utc_ms, "taken over by hand: the timer event \"" +
                             s.timers->events()[s.in_charge->event].name + "\" no longer tunes", true);
      s.tuned_by_timer.reset();
      Mute(s, false, utc_ms);  // the operator is there
    }
    return;  // the reading may be the old set-up's
  }
  if (!strength.value) return;  // none fresh for this set-up yet
  s.last_db = *strength.value;
  s.recorder.Note({utc_ms, 0, "strength", after.hz, after.mode, FiguresOfDb(*strength.value), ""});
  if (s.o.trigger != TriggerKind::kRf) return;
  const TriggerChange change = s.trigger.Feed(*strength.value, utc_ms);
  if (change == TriggerChange::kOpened) StartTake(s, "trigger rf", utc_ms);
  if (change == TriggerChange::kClosed && s.recording_for == "trigger rf") StopTake(s, utc_ms);
}

void Timers(Session& s, std::int64_t utc_ms) {
  if (!s.timers) return;
  for (const TimerAction& a : s.timers->Due(utc_ms)) {
    const TimerEvent& e = s.timers->events()[a.occurrence.event];
    const std::string name = "\"" + e.name + "\"";
    switch (a.step) {
      case TimerStep::kMissed:
        s.log.Line(utc_ms, "missed " + name + " " + IsoUtcText(a.occurrence.start_ms) + " to " +
                               IsoUtcText(a.occurrence.end_ms), true);
        break;
      case TimerStep::kTune: {
        StopTake(s, utc_ms);  // the receiver is the event's now
        const int code = s.rig.Tune(e.tune.hz, e.tune.mode, e.tune.filter_hz);
        s.set_up = s.rig.Read();
        s.trigger.Forget();
        s.in_charge = a.occurrence;
        s.tuned_by_timer = s.set_up;
        if (e.record) Mute(s, true, utc_ms);
        s.log.Line(utc_ms, "tune " + name + " " + std::to_string(e.tune.hz) + " Hz" +
                               (e.tune.mode.empty() ? "" : " " + e.tune.mode) + (a.late ? " late" : "") +
                               (code != 0 ? " (the server answered RPRT " + std::to_string(code) + ")" : ""),
                   a.late || code != 0);
        break;
      }
      case TimerStep::kStartRecording:
        // From its moment, or from now when late (the audio before belongs
        // to the set-up before the tuning).
        StartTake(s, "timer " + e.name, utc_ms, a.late ? utc_ms : a.occurrence.record_from_ms);
        if (a.late) {
          s.recorder.Note({utc_ms, 0, "late", 0, "", std::nullopt, "started after " + IsoUtcText(a.occurrence.start_ms)});
          s.log.Line(utc_ms, "late " + name + ": recording from " + IsoUtcText(utc_ms), true);
        }
        break;
      case TimerStep::kStopRecording:
      case TimerStep::kEnd:
        if (s.recording_for == "timer " + e.name) StopTake(s, utc_ms);
        s.in_charge.reset();
        s.tuned_by_timer.reset();
        Mute(s, false, utc_ms);
        s.log.Line(utc_ms, "done " + name);
        break;
    }
  }
}

void Progress(const Session& s, std::size_t width) {
  std::string line;
  if (s.recorder.Recording()) {
    line = "REC " + Clock(s.recorder.TakeFrames(), s.capture.rate()) + " ";
  } else {
    line = "wait ";
  }
  char level[48];
  std::snprintf(level, sizeof level, " %4.0f dBFS ", s.last_dbfs);
  line += "[" + LevelMeter(s.last_dbfs, 10) + "]" + level + KhzText(s.set_up.hz) + " kHz " + s.set_up.mode;
  if (s.last_db) line += " " + FiguresOfDb(*s.last_db).s_units;
  if (s.recorder.Recording()) line += " " + s.recorder.CurrentPath();
  line = TerminalSafeText(line);
  if (line.size() > width) line.resize(width);
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  std::fflush(stderr);
}

void Summary(const Session& s) {
  std::uint64_t frames = 0;
  int kept = 0, dropped = 0;
  for (const TakeRecord& t : s.recorder.Takes()) {
    if (!t.kept) {
      ++dropped;
      continue;
    }
    ++kept;
    frames += t.frames;
    std::printf("%s  %s  %s%s\n", Clock(t.frames, s.capture.rate()).c_str(), TerminalSafeText(t.path).c_str(),
                TerminalSafeText(t.started_by).c_str(),
                t.parts > 1 ? (" (" + std::to_string(t.parts) + " parts)").c_str() : "");
  }
  std::printf("%d take(s) kept, %s recorded; %d shorter than --min-length dropped\n", kept,
              Clock(frames, s.capture.rate()).c_str(), dropped);
  if (s.capture.overruns() > 0) {
    std::printf("%llu capture overrun(s): audio was lost\n", static_cast<unsigned long long>(s.capture.overruns()));
  }
}

int Record(const RecOptions& o, std::optional<TimerRunner> timers, const scan::ScheduleNames* schedule,
           const RecMemories& memories) {
  AlsaCapture capture(o.audio_device, o.rate, o.channels);
  TcpLineClient channel(o.host.address, o.host.port, kAnswerTimeoutMs);
  RigSession rig(channel);
  const RigSetUp first = rig.Read();

  RecorderSettings settings;
  settings.rate = static_cast<int>(capture.rate());
  settings.channels = static_cast<int>(capture.channels());
  settings.pre_roll_frames = static_cast<std::size_t>(std::llround(o.pre_roll_s * capture.rate()));
  settings.min_frames = static_cast<std::uint64_t>(std::llround(o.min_length_s * capture.rate()));
  settings.max_frames = static_cast<std::uint64_t>(std::llround(o.max_length_s * capture.rate()));
  settings.max_bytes = o.max_bytes;
  settings.name_template = o.name_template;
  settings.extension = Extension(o.format);
  RecordingDirectory files(o.directory, o.format, settings.rate, settings.channels);
  Recorder recorder(settings, files);
  RecLog log(o.directory, ::isatty(STDERR_FILENO) == 1);
  Session s{o, capture, rig, recorder, log, schedule, memories, first, LevelTrigger(o.trigger_settings), std::move(timers),
            std::nullopt, std::nullopt, false, false, "", -120, std::nullopt};

  StopRequest stop;
  const bool show_progress = StandardErrorIsTerminal();
  std::vector<std::int16_t> block(capture.period_frames() * capture.channels());
  const std::int64_t start_mono = MonotonicMs();
  std::uint64_t frames_read = 0;
  std::int64_t next_poll = start_mono, next_second = start_mono + 1000;
  LevelTrigger af(o.trigger_settings);
  log.Line(UtcMs(), "capture " + o.audio_device + " " + std::to_string(capture.rate()) + " Hz " +
                        std::to_string(capture.channels()) + " ch");
  if (o.trigger == TriggerKind::kAlways && !s.timers) StartTake(s, "manual", UtcMs());

  std::string failure;  // what ended the run early, told after the take is closed
  while (!stop.Asked() && failure.empty()) {
    try {
      const std::size_t frames = capture.Read(block, 1000);
      // The clock keeps time: a device that hands frames faster than real
      // time (a file, a null device) is waited for; a card's own drift is not.
      frames_read += frames;
      const std::int64_t ahead = MsToHoldCapture(frames_read, capture.rate(), MonotonicMs() - start_mono);
      if (ahead > 0 && !stop.Wait(ahead)) break;
      const std::int64_t utc = UtcMs();
      const std::span<const std::int16_t> samples(block.data(), frames * capture.channels());
      if (frames > 0) {
        recorder.Audio(samples, utc);
        s.last_dbfs = RmsDbfs(samples);
        if (o.trigger == TriggerKind::kAf) {
          const TriggerChange change = af.Feed(s.last_dbfs, utc);
          if (change == TriggerChange::kOpened) StartTake(s, "trigger af", utc);
          if (change == TriggerChange::kClosed && s.recording_for == "trigger af") StopTake(s, utc);
        }
      }
      const std::int64_t mono = MonotonicMs();
      if (mono >= next_poll) {
        Poll(s, utc);
        next_poll = mono + o.poll_ms;
      }
      Timers(s, utc);
      if (mono >= next_second) {
        recorder.Sync();
        if (show_progress) Progress(s, 79);
        next_second += 1000;
      }
      if (o.duration_s > 0 && static_cast<double>(frames_read) >= o.duration_s * capture.rate()) break;
      if (s.timers && !s.timers->NextDueMs() && !recorder.Recording()) break;
    } catch (const std::exception& problem) {
      // The server or the device has gone: the take is closed whole, up to
      // here, and marked, rather than left without its end.
      failure = problem.what();
    }
  }
  const std::int64_t end = UtcMs();
  const bool cut = (stop.Asked() && s.in_charge.has_value()) || !failure.empty();
  // The last take's end: a file that cannot be finished is closed all the
  // same and told, and the run ends with status 1.
  std::string close_failure;
  try {
    StopTake(s, end, !failure.empty() ? "ended early: " + failure : cut ? "stopped before the event's end" : "");
  } catch (const FileError& problem) {
    close_failure = std::string(problem.what()) + " (" + problem.reason() + ")";
  }
  if (failure.empty()) Mute(s, false, end);
  if (show_progress) std::fputs("\r\033[K", stderr);
  Summary(s);
  if (!failure.empty()) {
    log.Line(end, "ended early: " + failure, true);
    return 1;
  }
  if (!close_failure.empty()) {
    log.Line(end, "its end could not be written: " + close_failure, true);
    return 1;
  }
  return stop.Asked() ? 128 + stop.signal() : 0;
}

}  // namespace

namespace korvanta {

int RecorderMain(int argc, char** argv) {
  const RecOptions o = ParseRecOptions(argc, argv);
  try {
    std::unique_ptr<scan::ScheduleNames> schedule;
    if (!o.schedule.empty()) schedule = std::make_unique<scan::ScheduleNames>(ReadScheduleBytesOrThrow(o.schedule).bytes);
    const RecMemories memories = ReadRecMemories(o.settings_dir);
    std::optional<TimerRunner> timers;
    if (!o.timers.empty()) {
      const std::int64_t now = UtcMs();
      std::optional<std::vector<TimerEvent>> events =
          LoadTimers(o.timers, schedule ? &schedule->schedule() : nullptr, memories, now);
      if (!events) return 2;
      if (o.list) {
        ListComing(*events, now);
        return 0;
      }
      timers.emplace(std::move(*events), now);
    } else if (o.list) {
      std::fprintf(stderr, "korvanta-rec: --list lists the events of --timers FILE\n");
      return 2;
    }
    return Record(o, std::move(timers), schedule.get(), memories);
  } catch (const FileError& failure) {
    std::fprintf(stderr, "korvanta-rec: %s: %s\n", TerminalSafeText(failure.what()).c_str(),
                 TerminalSafeText(failure.reason()).c_str());
    return 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "korvanta-rec: %s\n", TerminalSafeText(failure.what()).c_str());
    return 1;
  }
}

}  // namespace korvanta
