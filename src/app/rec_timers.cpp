/*
 * Loads a timer file into events ready to run, and lists when each airs next. Loading keeps an
 * order: parse, replace memory numbers by the tuning they stand for, expand stations from the
 * schedule, then look for overlaps, so that the last check sees the final events. A refusal is
 * told on standard error and yields no events at all, while airings left out by the expansion are
 * told without stopping the load. The caller supplies the present moment, so loading and listing
 * can share one.
 */
#include "app/rec_timers.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "base/terminal_safe_text.h"
#include "desk/utc_time.h"
#include "rec/name_template.h"
#include "state/frequency_hz.h"
#include "state/tables.h"
#include "rec/station_airings.h"
#include "rec/timer_file.h"
#include "rec/timer_plan.h"

namespace korvanta {
namespace {

void Tell(const std::string& text) { std::fprintf(stderr, "korvanta-rec: %s\n", TerminalSafeText(text).c_str()); }

// Local time only for the eye: "Tue 17:00 CET".
std::string LocalText(std::int64_t utc_ms) {
  const time_t t = static_cast<time_t>(utc_ms / 1000);
  tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, "%a %Y-%m-%d %H:%M %Z", &local);
  return text;
}

// An empty mode and a filter of 0 are left out, so an event that names only a frequency shows only
// that.
std::string TuneText(const rec::TimerTune& t) {
  if (t.kind == rec::TuneKind::kMemory) return "memory " + std::to_string(t.memory);
  std::string text = rec::KhzText(t.hz) + " kHz";
  if (!t.mode.empty()) text += " " + t.mode;
  if (t.filter_hz > 0) text += " " + std::to_string(t.filter_hz);
  return text;
}

}  // namespace

std::optional<std::vector<rec::TimerEvent>> LoadTimers(const std::string& path, const Schedule* schedule,
                                                       const RecMemories& memories, std::int64_t now_ms) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // A failed open shows here. An empty file sets the fail bit on `bytes` rather than on `in`, so
  // it goes on to the parser as empty text.
  if (!in) {
    Tell("cannot read the timers " + path);
    return std::nullopt;
  }
  const rec::TimerFile file = rec::ReadTimerFile(bytes.str());
  // Every problem is told before the refusal, so the operator can mend the file in one pass.
  for (const rec::TimerFileProblem& p : file.problems) Tell(path + ":" + std::to_string(p.line) + ": " + p.text);
  if (!file.problems.empty()) return std::nullopt;
  std::vector<rec::TimerEvent> events = file.events;
  for (rec::TimerEvent& e : events) {
    if (e.tune.kind == rec::TuneKind::kMemory) {
      const std::size_t n = static_cast<std::size_t>(e.tune.memory);
      // Memories count from 1: of 20 memories, number 20 reads index 19 and number 21 is refused.
      if (n > memories.memories.size()) {
        Tell(path + ":" + std::to_string(e.line) + ": there is no memory " + std::to_string(n) + " in " +
             memories.path + (memories.read ? "" : " (it cannot be read; -d names the settings directory)"));
        return std::nullopt;
      }
      const ReceiverSettings& m = memories.memories[n - 1];
      e.tune.kind = rec::TuneKind::kFrequency;
      e.tune.hz = FrequencyHz(m);
      e.tune.mode = m.mode_name;
      // The memory holds an index into the filter table, not a width; at() throws on an index
      // outside it.
      e.tune.filter_hz = static_cast<int>(kFilterTable.at(static_cast<std::size_t>(m.filter)));
      continue;
    }
    if (e.tune.kind == rec::TuneKind::kStation && schedule == nullptr) {
      Tell(path + ":" + std::to_string(e.line) + ": every airing of a station needs --schedule FILE");
      return std::nullopt;
    }
  }
  if (schedule != nullptr) {
    rec::Expanded expanded = rec::ExpandStations(events, *schedule, now_ms);
    for (const std::string& left : expanded.left_out) Tell("left out: " + left);
    events = std::move(expanded.events);
  }
  if (const std::optional<std::string> overlap = rec::OverlapProblem(events, now_ms)) {
    Tell(path + ": " + *overlap + "; one receiver cannot do both");
    return std::nullopt;
  }
  return events;
}

void ListComing(const std::vector<rec::TimerEvent>& events, std::int64_t now_ms) {
  // Each event's next airing however far ahead (the runner plans two days):
  // a weekly one within a week, a schedule's within a year, a dated one on
  // its day.
  constexpr std::int64_t kDayMs = 86'400'000;
  const std::int64_t year_on = now_ms + 367 * kDayMs;
  std::vector<rec::Occurrence> coming = rec::Occurrences(events, now_ms, year_on);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const rec::TimerEvent& e = events[i];
    // The date counts days and `start_s` seconds into that day, so 17:00 adds 61,200,000 ms. Dated
    // events before the horizon are already in `coming`; only later ones need their own day
    // searched.
    if (!e.date || *e.date * kDayMs + e.start_s * 1000 < year_on) continue;
    for (rec::Occurrence o : rec::Occurrences({e}, *e.date * kDayMs, (*e.date + 1) * kDayMs)) {
      // The search was given a list of one, so its index is 0; the place in `events` is put back
      // because the printing below looks events up by it.
      o.event = i;
      coming.push_back(o);
    }
  }
  std::stable_sort(coming.begin(), coming.end(),
                   [](const rec::Occurrence& a, const rec::Occurrence& b) { return a.start_ms < b.start_ms; });
  std::vector<bool> shown(events.size(), false);
  std::printf("%-24s %-22s %-28s %s\n", "event", "next start UTC", "local", "tune");
  for (const rec::Occurrence& o : coming) {
    // With the starts in order, an event's first occurrence that has not ended is its next one; an
    // airing already under way still counts.
    if (shown[o.event] || o.end_ms <= now_ms) continue;
    shown[o.event] = true;
    const rec::TimerEvent& e = events[o.event];
    const std::string utc = IsoUtcText(o.start_ms).substr(0, 16) + "Z";
    std::printf("%-24s %-22s %-28s %s%s\n", TerminalSafeText(e.name).c_str(), utc.c_str(), LocalText(o.start_ms).c_str(),
                TuneText(e.tune).c_str(), e.record ? "" : " (listen)");
  }
}

}  // namespace korvanta
