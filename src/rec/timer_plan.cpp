/*
 * Lays timer events out as spans on the UTC time line and compares them. Occurrences asks
 * StartsOnDay about each event and day and turns the hits into spans with full margins.
 * ClipMargins then fits neighbours together, relying on spans that do not overlap, while
 * OverlapProblem looks for those that do, as far ahead as ClashHorizonMs says.
 */
#include "rec/timer_plan.h"

#include <algorithm>
#include <cstdio>

#include "desk/schedule_lookup.h"
#include "desk/utc_time.h"

namespace korvanta::rec {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

// Rounds down for a positive `b`, also before 1970: -1 ms falls on day -1, where plain division
// would give day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

std::string DateAndTime(std::int64_t ms) {
  const std::string iso = IsoUtcText(ms);  // 2027-01-05T13:30:00.000Z
  return iso.substr(0, 10) + " from " + iso.substr(11, 5) + " UTC";
}

// How far ahead two events must be compared for a clash to show.
std::int64_t ClashHorizonMs(const std::vector<TimerEvent>& events, std::int64_t now_ms) {
  constexpr std::int64_t kWeekly = 8 * kDayMs;   // every weekday once
  constexpr std::int64_t kMonthly = 40 * kDayMs;  // every week of a month once
  constexpr std::int64_t kYear = 366 * kDayMs;
  std::int64_t horizon = now_ms + kWeekly;
  for (const TimerEvent& e : events) {
    if (!e.schedule) continue;
    const std::int64_t last = e.schedule->last_day;
    // Two days past the last one leave room for an airing that runs over midnight. An open end is
    // the largest 64-bit value and would overflow if multiplied, so it takes the 40 days.
    std::int64_t until = last < FloorDiv(now_ms, kDayMs) + 366 ? (last + 2) * kDayMs : now_ms + kMonthly;
    // Days it gives way to another airing end; the weeks after them count.
    if (!e.schedule->skipped.empty()) until = std::max(until, e.schedule->skipped.back() * kDayMs + kMonthly);
    horizon = std::max(horizon, std::min(until, now_ms + kYear));
  }
  return horizon;
}

}  // namespace

// A date outranks a schedule line, and that outranks the weekdays. `skipped` must be ascending for
// the binary search.
bool StartsOnDay(const TimerEvent& e, std::int64_t day) {
  if (e.date) return *e.date == day;
  if (e.schedule) {
    const AiringDays& s = *e.schedule;
    return day >= s.first_day && day <= s.last_day && StartsOn(s.line, day) &&
           !std::binary_search(s.skipped.begin(), s.skipped.end(), day);
  }
  return (e.weekdays >> WeekdayOfDays(day)) & 1u;
}

std::vector<Occurrence> Occurrences(const std::vector<TimerEvent>& events, std::int64_t from_ms,
                                    std::int64_t to_ms) {
  std::vector<Occurrence> out;
  // A span past midnight belongs to the day it starts on.
  const std::int64_t first_day = FloorDiv(from_ms, kDayMs) - 1;
  const std::int64_t last_day = FloorDiv(to_ms, kDayMs);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const TimerEvent& e = events[i];
    for (std::int64_t day = first_day; day <= last_day; ++day) {
      if (!StartsOnDay(e, day)) continue;
      Occurrence o;
      o.event = i;
      o.start_ms = day * kDayMs + e.start_s * 1000;
      o.end_ms = o.start_ms + e.duration_s * 1000;
      // Both bounds are exclusive here: a span ending exactly at `from_ms` or starting at `to_ms`
      // is left out. Margins do not count.
      if (o.end_ms <= from_ms || o.start_ms >= to_ms) continue;
      o.tune_ms = o.start_ms - e.lead_s * 1000;
      o.record_from_ms = o.start_ms - e.pre_s * 1000;
      o.record_to_ms = o.end_ms + e.post_s * 1000;
      out.push_back(o);
    }
  }
  // Stable, so airings with the same start keep the order of their events.
  std::stable_sort(out.begin(), out.end(),
                   [](const Occurrence& a, const Occurrence& b) { return a.start_ms < b.start_ms; });
  return out;
}

// With the default margins, 1300-1330 followed by 1330-1400 moves the later's tuning from 13:29:40
// and its recording from 13:29:45 to 13:30:00, and the earlier's recording end from 13:30:15 to
// 13:30:00. The tuning is clipped first because the other two depend on it.
void ClipMargins(std::vector<Occurrence>& sorted) {
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    Occurrence& earlier = sorted[i - 1];
    Occurrence& later = sorted[i];
    later.tune_ms = std::max(later.tune_ms, earlier.end_ms);
    later.record_from_ms = std::max(later.record_from_ms, later.tune_ms);
    earlier.record_to_ms = std::min(earlier.record_to_ms, later.tune_ms);
  }
}

std::optional<std::string> OverlapProblem(const std::vector<TimerEvent>& events, std::int64_t now_ms) {
  const std::int64_t horizon = ClashHorizonMs(events, now_ms);
  std::vector<Occurrence> all = Occurrences(events, now_ms, horizon);
  for (const TimerEvent& e : events) {
    if (!e.date) continue;
    const std::int64_t day = *e.date * kDayMs;
    if (day >= now_ms - kDayMs && day < horizon) continue;  // already in
    for (const Occurrence& o : Occurrences(events, day, day + kDayMs)) all.push_back(o);
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Occurrence& a, const Occurrence& b) { return a.start_ms < b.start_ms; });
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Sorted by start, so the first airing at or after this one's end stops the search. Spans that
    // only touch do not clash.
    for (std::size_t j = i + 1; j < all.size() && all[j].start_ms < all[i].end_ms; ++j) {
      // A far day is laid out once for each event dated on it, so the same airing can be in the
      // list more than once.
      if (all[j].event == all[i].event && all[j].start_ms == all[i].start_ms) continue;  // one airing twice
      const TimerEvent& a = events[all[i].event];
      const TimerEvent& b = events[all[j].event];
      return "\"" + a.name + "\" (line " + std::to_string(a.line) + ") overlaps \"" + b.name + "\" (line " +
             std::to_string(b.line) + ") on " + DateAndTime(all[j].start_ms);
    }
  }
  return std::nullopt;
}

}  // namespace korvanta::rec
