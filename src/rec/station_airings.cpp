#include "rec/station_airings.h"

#include <cstdio>

#include "rec/name_template.h"
#include "rec/timer_plan.h"

namespace korvanta::rec {
namespace {

std::string Folded(const std::string& text) {
  std::string out;
  for (char c : text) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return out;
}

std::string Span(const ScheduleEntry& e) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d%02d-%02d%02d", e.start_minute / 60, e.start_minute % 60,
                e.end_minute / 60 % 24, e.end_minute % 60);
  return text;
}

}  // namespace

Expanded ExpandStations(const std::vector<TimerEvent>& events, const Schedule& schedule, std::int64_t now_ms) {
  Expanded out;
  for (const TimerEvent& e : events) {
    if (e.tune.kind != TuneKind::kStation) {
      out.events.push_back(e);
      continue;
    }
    const std::string wanted = Folded(e.tune.station);
    bool found = false;
    for (const ScheduleEntry& entry : schedule.entries) {
      if (Folded(entry.station) != wanted || entry.irregular) continue;
      found = true;
      TimerEvent airing = e;
      airing.name = e.name + " " + KhzText(entry.hz) + " kHz";
      airing.tune = {TuneKind::kFrequency, entry.hz, "AM", 0, 0, e.tune.station};
      airing.weekdays = entry.weekdays;
      airing.start_s = entry.start_minute * 60;
      const int minutes = entry.end_minute > entry.start_minute ? entry.end_minute - entry.start_minute
                                                                : entry.end_minute + 1440 - entry.start_minute;
      airing.duration_s = minutes * 60;
      std::vector<TimerEvent> trial = out.events;
      trial.push_back(airing);
      if (OverlapProblem(trial, now_ms)) {
        out.left_out.push_back(KhzText(entry.hz) + " kHz " + Span(entry) + " (it overlaps an airing already taken)");
        continue;
      }
      out.events.push_back(airing);
    }
    if (!found) out.left_out.push_back("\"" + e.tune.station + "\" (line " + std::to_string(e.line) + "): not in the schedule");
  }
  return out;
}

}  // namespace korvanta::rec
