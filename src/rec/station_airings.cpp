/*
 * Replaces each event tuned to a station by airings on fixed frequencies, one for each schedule
 * line of that station that can be used; other events pass through unchanged. Every airing is
 * tested against the events already in the result, so what comes earlier keeps its time and the
 * later airing skips days or is left out. Lines dropped for their frequency, dates or overlaps are
 * told in left_out with the reason.
 */
#include "rec/station_airings.h"

#include <algorithm>
#include <cstdio>

#include "desk/utc_time.h"
#include "rec/line_days.h"
#include "rec/line_mode.h"
#include "rec/name_template.h"
#include "rec/timer_plan.h"

namespace korvanta::rec {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kDayS = 86'400;
// The same values LineDays starts with, compared for equality to find an open end. Adding to
// kNoEnd or taking from kNoStart would overflow, so each is tested for before such sums.
constexpr std::int64_t kNoEnd = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kNoStart = std::numeric_limits<std::int64_t>::min();

// Rounds down for a positive `b`, so the last millisecond before 1970 belongs to day -1, not to
// day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Only a to z are changed; other bytes, accented letters among them, must match exactly.
std::string Folded(const std::string& text) {
  std::string out;
  for (char c : text) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return out;
}

std::string Span(const ScheduleEntry& e) {
  char text[24];
  // An end at minute 1440 is shown as 2400, so 23:00 to midnight reads "2300-2400".
  const int end_hour = e.end_minute == 1440 ? 24 : e.end_minute / 60 % 24;
  std::snprintf(text, sizeof text, "%02d%02d-%02d%02d", e.start_minute / 60, e.start_minute % 60, end_hour,
                e.end_minute % 60);
  return text;
}

// Wants a real day, not an open end, whose product with kDayMs would overflow.
std::string DateText(std::int64_t day) { return IsoUtcText(day * kDayMs).substr(0, 10); }

LineDays Window(const TimerEvent& e) {
  if (e.schedule) return {e.schedule->first_day, e.schedule->last_day};
  if (e.date) return {*e.date, *e.date};
  return {};
}

// The spans meet somewhere in a day, whatever the date.
bool MeetInTheDay(const TimerEvent& a, const TimerEvent& b) {
  if (a.duration_s >= kDayS || b.duration_s >= kDayS) return true;
  // Seconds from one time of day forward to the other, across midnight if need be: 23:00 to 00:30
  // is -81000, made 5400. A span of 7200 s from 23:00 therefore meets one starting at 00:30, while
  // one that starts just as the other ends does not.
  const auto ahead = [](std::int64_t from, std::int64_t to) { return ((to - from) % kDayS + kDayS) % kDayS; };
  return ahead(a.start_s, b.start_s) < a.duration_s || ahead(b.start_s, a.start_s) < b.duration_s;
}

// `c`'s airing that starts on `day` overlaps one of `a`'s.
bool OverlapsOn(const TimerEvent& c, std::int64_t day, const TimerEvent& a) {
  const std::int64_t c_start = day * kDayMs + c.start_s * 1000;
  const std::int64_t c_end = c_start + c.duration_s * 1000;
  // Starts far enough back for a long span to be still running: one of 25 hours begun at 23:59 two
  // days before lasts until 00:59 on `day`. The day after is included because `c` may itself pass
  // midnight.
  for (std::int64_t d = day - 1 - a.duration_s / kDayS; d <= day + 1; ++d) {
    if (!StartsOnDay(a, d)) continue;
    const std::int64_t a_start = d * kDayMs + a.start_s * 1000;
    if (a_start < c_end && c_start < a_start + a.duration_s * 1000) return true;
  }
  return false;
}

struct Clash {
  bool always = false;             // on every day both are on: leave it out
  std::vector<std::int64_t> days;  // else the days it must give way, ascending
};

// Where the airing `c` meets those already taken. Where either is bound to
// dates, day by day over them; two without dates repeat week on week, so
// meeting once is meeting always.
Clash Clashes(const TimerEvent& c, const std::vector<TimerEvent>& taken, std::int64_t now_ms) {
  Clash clash;
  const std::int64_t today = FloorDiv(now_ms, kDayMs);
  const LineDays mine = Window(c);
  for (const TimerEvent& a : taken) {
    if (!MeetInTheDay(a, c)) continue;
    const LineDays theirs = Window(a);
    if (mine.last == kNoEnd && theirs.last == kNoEnd) {
      if (OverlapProblem({a, c}, now_ms)) {
        clash.always = true;
        return clash;
      }
      continue;
    }
    // A day either side of theirs: a span past midnight reaches the next.
    std::int64_t first = std::max(mine.first, today - 1);
    if (theirs.first != kNoStart) first = std::max(first, theirs.first - 1);
    std::int64_t last = std::min(mine.last, today + 366);
    if (theirs.last != kNoEnd) last = std::min(last, theirs.last + 1);
    for (std::int64_t day = first; day <= last; ++day) {
      if (StartsOnDay(c, day) && OverlapsOn(c, day, a)) clash.days.push_back(day);
    }
  }
  // Several taken events may each add the same day: 5, 7 and 5, 6 become 5, 6, 7. unique removes
  // only neighbours, hence the sort first.
  std::sort(clash.days.begin(), clash.days.end());
  clash.days.erase(std::unique(clash.days.begin(), clash.days.end()), clash.days.end());
  return clash;
}

// It airs at all from `now_ms` on (within a year).
bool AirsFrom(const TimerEvent& e, std::int64_t now_ms) {
  const std::int64_t last = e.schedule->last_day;
  const std::int64_t year = now_ms + 367 * kDayMs;
  // Two days past the last one, since an airing that starts on that day may run into the next.
  const std::int64_t to = last == kNoEnd ? year : std::min((last + 2) * kDayMs, year);
  return to > now_ms && !Occurrences({e}, now_ms, to).empty();
}

}  // namespace

Expanded ExpandStations(const std::vector<TimerEvent>& events, const Schedule& schedule, std::int64_t now_ms) {
  Expanded out;
  const std::int64_t today = FloorDiv(now_ms, kDayMs);
  for (const TimerEvent& e : events) {
    if (e.tune.kind != TuneKind::kStation) {
      out.events.push_back(e);
      continue;
    }
    const std::string wanted = Folded(e.tune.station);
    bool found = false;
    for (const ScheduleEntry& entry : schedule.entries) {
      // An irregular line is passed over unless its Days field only names a mode, which makes it
      // daily.
      if (Folded(entry.station) != wanted || (entry.irregular && !ModeInDays(entry))) continue;
      found = true;
      const std::string what = KhzText(entry.hz) + " kHz " + Span(entry);
      if (entry.hz < kLowestTunedHz || entry.hz > kHighestTunedHz) {
        out.left_out.push_back(what + " (outside the receiver's 0.1 to 30 MHz)");
        continue;
      }
      TimerEvent airing = e;
      airing.name = e.name + " " + KhzText(entry.hz) + " kHz";
      const std::string mode = ModeOfLine(entry);
      airing.tune = {TuneKind::kFrequency, entry.hz, mode.empty() ? "AM" : mode, 0, 0, e.tune.station};
      airing.weekdays = entry.weekdays;
      airing.start_s = entry.start_minute * 60;
      // An end not after the start lies on the next day: 23:00 to 01:00 is 60 + 1440 - 1380 = 120
      // minutes, and equal times make a full 24 hours.
      const int minutes = entry.end_minute > entry.start_minute ? entry.end_minute - entry.start_minute
                                                                : entry.end_minute + 1440 - entry.start_minute;
      airing.duration_s = minutes * 60;
      const LineDays days = DaysOfLine(entry, today);
      airing.schedule = AiringDays{entry, days.first, days.last, {}};
      // Asked first with no days skipped, so that a line whose dates are over is told as such and
      // not as an overlap.
      if (!AirsFrom(airing, now_ms)) {
        if (entry.only_date != 0) {
          out.left_out.push_back(what + " (its day, " + DateText(days.last) + ", has passed)");
        } else if (days.last <= today) {
          out.left_out.push_back(what + " (its dates ended on " + DateText(days.last) + ")");
        } else {
          out.left_out.push_back(what + " (it has no airing from now on)");
        }
        continue;
      }
      const Clash clash = Clashes(airing, out.events, now_ms);
      airing.schedule->skipped = clash.days;
      // Asked again with the clashing days skipped: a line may lose every airing it had left.
      if (clash.always || !AirsFrom(airing, now_ms)) {
        out.left_out.push_back(what + " (it overlaps an airing already taken)");
        continue;
      }
      // The airing is still taken; only the days it gives way are told, the first by date and the
      // rest by number.
      if (!clash.days.empty()) {
        const std::size_t more = clash.days.size() - 1;
        out.left_out.push_back(what + " on " + DateText(clash.days.front()) +
                               (more > 0 ? " and " + std::to_string(more) + " more day(s)" : "") +
                               " (it overlaps an airing already taken)");
      }
      // From here on it counts as taken, so when two lines of one station overlap, the first in
      // the schedule wins.
      out.events.push_back(airing);
    }
    if (!found) out.left_out.push_back("\"" + e.tune.station + "\" (line " + std::to_string(e.line) + "): not in the schedule");
  }
  return out;
}

}  // namespace korvanta::rec
