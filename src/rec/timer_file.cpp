/*
 * Parses timer file text into events and a list of problems with their line numbers. ReadTimerFile
 * cuts the bytes into lines and gives each to ReadLine, which splits the fields and passes them to
 * the readers for tuning, days, time and options. These all write into the same TimerEvent and
 * return an error text, with nullopt meaning success, so the first problem ends the reading of
 * that line. The tuning is read first, since it decides whether days and times must be given or
 * left empty.
 */
#include "rec/timer_file.h"

#include <cstdlib>

#include "base/frequency_text.h"
#include "desk/schedule_fields.h"
#include "desk/utc_time.h"

namespace korvanta::rec {
namespace {

constexpr std::int64_t kLongestEventS = 24 * 3600;
constexpr std::int64_t kLongestMarginS = 3600;

// Keeps empty parts, since fields count by position: "a;;b" gives three, and a trailing separator
// adds an empty last one. The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t next = text.find(separator, at);
    parts.push_back(TrimField(text.substr(at, next == std::string_view::npos ? text.npos : next - at)));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

// Unlike Split, a run of blanks or tabs counts as one separator, so no word is empty.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// Takes digits alone, with no sign or blank. The limit of nine keeps the value under
// 1,000,000,000, so the callers' casts to int fit.
std::optional<std::int64_t> Digits(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "HHMM", 0000-2359 (2400 only as an end).
std::optional<std::int64_t> ClockSeconds(std::string_view text, bool as_end) {
  if (text.size() != 4) return std::nullopt;
  const std::optional<std::int64_t> n = Digits(text);
  if (!n) return std::nullopt;
  // "1330" gives h = 13 and m = 30, so 48600 seconds.
  const std::int64_t h = *n / 100, m = *n % 100;
  if (m > 59 || h > 24 || (h == 24 && (m != 0 || !as_end))) return std::nullopt;
  return h * 3600 + m * 60;
}

// "2027-01-05": days since 1970, for a real date.
std::optional<std::int64_t> IsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = Digits(text.substr(0, 4)), m = Digits(text.substr(5, 2)), d = Digits(text.substr(8, 2));
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
  const CivilDate date{static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d)};
  const std::int64_t days = DaysFromCivil(date);
  // A date such as 2027-02-30 passes the range checks above; converting it to days and back shows
  // that the month does not have that day.
  const CivilDate back = CivilFromDays(days);
  if (back.month != date.month || back.day != date.day) return std::nullopt;
  return days;
}

std::optional<std::string> Mode(std::string_view text) {
  std::string upper;
  for (char c : text) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  if (upper == "AM" || upper == "USB" || upper == "LSB" || upper == "CW") return upper;
  return std::nullopt;
}

// Leaves the default of all seven weekdays when the field is empty or "daily". With a date set the
// weekdays stay as they are, because StartsOnDay looks at the date first.
std::optional<std::string> ReadDays(std::string_view text, TimerEvent& e) {
  if (text.empty() || text == "daily") return std::nullopt;
  if (const std::optional<std::int64_t> date = IsoDate(text)) {
    e.date = date;
    return std::nullopt;
  }
  const std::optional<DaySet> days = ScheduleDays(text);
  // One date and a week of the month are the schedule's, not kept here: a
  // timer's date is ISO.
  if (!days || days->irregular || days->only_date != 0 || days->week_of_month != 0) return "days \"" + std::string(text) + "\" are not days a timer can keep (Mo-Fr, 1245, 2027-01-05)";
  e.weekdays = days->weekdays;
  return std::nullopt;
}

std::optional<std::string> ReadTime(std::string_view text, TimerEvent& e) {
  const std::string bad = "time \"" + std::string(text) + "\" is neither HHMM-HHMM nor HHMM+DURATION";
  const std::size_t dash = text.find('-'), plus = text.find('+');
  // A dash wins over a plus; with neither, `at` is npos and the text is refused.
  const std::size_t at = dash != std::string_view::npos ? dash : plus;
  if (at == std::string_view::npos) return bad;
  const std::optional<std::int64_t> start = ClockSeconds(text.substr(0, at), false);
  if (!start) return bad;
  e.start_s = *start;
  if (at == dash) {
    const std::optional<std::int64_t> end = ClockSeconds(text.substr(at + 1), true);
    if (!end) return bad;
    // An end not after the start falls on the next day: 2300-0100 gives 3600 + 86400 - 82800 =
    // 7200 seconds, and 1300-1300 a full day.
    e.duration_s = *end > *start ? *end - *start : *end + 86400 - *start;
  } else {
    const std::optional<std::int64_t> length = DurationSeconds(text.substr(at + 1));
    if (!length || *length <= 0) return bad;
    e.duration_s = *length;
  }
  // Only the duration form can exceed this, as with "+25h"; two clock times give 86400 seconds at
  // most.
  if (e.duration_s > kLongestEventS) return "an event may last 24 hours at most";
  return std::nullopt;
}

// The first word picks the form. For a frequency the kind keeps its default, and mode and filter
// stay unset unless given.
std::optional<std::string> ReadTune(std::string_view text, TimerEvent& e) {
  const std::vector<std::string_view> words = Words(text);
  if (words.empty()) return "nothing to tune: give a frequency, \"memory N\" or \"station NAME\"";
  if (words[0] == "memory") {
    const std::optional<std::int64_t> n = words.size() == 2 ? Digits(words[1]) : std::nullopt;
    if (!n || *n < 1 || *n > 99) return "\"memory\" takes one number from 1 to 99";
    e.tune.kind = TuneKind::kMemory;
    e.tune.memory = static_cast<int>(*n);
    return std::nullopt;
  }
  if (words[0] == "station") {
    // The first word is "station", so the first match is that word. The rest is taken from the
    // text instead of the word list, so a name keeps its inner blanks.
    const std::size_t at = text.find("station") + 7;
    e.tune.kind = TuneKind::kStation;
    e.tune.station = std::string(TrimField(text.substr(at)));
    if (e.tune.station.empty()) return "\"station\" needs the station's name as the schedule writes it";
    return std::nullopt;
  }
  // The unit must touch the number: in "9580 kHz" the second word would stand where the mode
  // belongs.
  const std::optional<std::int64_t> hz = ParseFrequencyHz(words[0]);
  if (!hz || *hz < kLowestTunedHz || *hz > kHighestTunedHz) return "\"" + std::string(words[0]) + "\" is not a frequency from 0.1 to 30 MHz";
  e.tune.hz = *hz;
  if (words.size() > 3) return "after the frequency only a mode and a filter width may follow";
  if (words.size() >= 2) {
    const std::optional<std::string> mode = Mode(words[1]);
    if (!mode) return "mode \"" + std::string(words[1]) + "\" is not AM, USB, LSB or CW";
    e.tune.mode = *mode;
  }
  if (words.size() == 3) {
    const std::optional<std::int64_t> width = Digits(words[2]);
    if (!width || *width < 100 || *width > 10000) return "filter \"" + std::string(words[2]) + "\" is not a width in Hz";
    e.tune.filter_hz = static_cast<int>(*width);
  }
  return std::nullopt;
}

std::optional<std::string> ReadOptions(std::string_view text, TimerEvent& e) {
  for (const std::string_view word : Words(text)) {
    const std::size_t eq = word.find('=');
    // Without '=' this is the whole word, so a bare "lead" is a known key and is refused below for
    // its missing number.
    const std::string_view key = word.substr(0, eq);
    std::int64_t* slot = key == "lead" ? &e.lead_s : key == "pre" ? &e.pre_s : key == "post" ? &e.post_s : nullptr;
    if (slot == nullptr) return "unknown option \"" + std::string(word) + "\" (lead=, pre= and post= are known)";
    // -1 stands for a missing or unreadable number, so one range check covers both. When a key is
    // repeated the last value holds.
    const std::int64_t seconds = eq == std::string_view::npos ? -1 : Digits(word.substr(eq + 1)).value_or(-1);
    if (seconds < 0 || seconds > kLongestMarginS) return "\"" + std::string(word) + "\" takes whole seconds, at most 3600";
    *slot = seconds;
  }
  // Checked after all words, so their order does not matter. The defaults count too: "lead=10"
  // alone is refused, because pre is still 15.
  if (e.pre_s > e.lead_s) return "pre=" + std::to_string(e.pre_s) + " begins before the tuning (lead=" + std::to_string(e.lead_s) + ")";
  return std::nullopt;
}

std::optional<std::string> ReadLine(std::string_view line, TimerEvent& e) {
  const std::vector<std::string_view> f = Split(line, ';');
  if (f.size() < 5 || f.size() > 6) return "expected NAME;DAYS;TIME;TUNE;ACTION[;OPTIONS], found " + std::to_string(f.size()) + " fields";
  e.name = std::string(f[0]);
  if (e.name.empty()) return "the event has no name";
  if (auto problem = ReadTune(f[3], e)) return problem;
  if (e.tune.kind == TuneKind::kStation) {
    if (!f[1].empty() || !f[2].empty()) return "every airing of a station takes its days and times from the schedule: leave DAYS and TIME empty";
  } else {
    if (auto problem = ReadDays(f[1], e)) return problem;
    if (auto problem = ReadTime(f[2], e)) return problem;
  }
  if (f[4] == "record") {
    e.record = true;
  } else if (f[4] == "listen") {
    e.record = false;
  } else {
    return "action \"" + std::string(f[4]) + "\" is neither record nor listen";
  }
  // An empty sixth field, left by a trailing ';', holds no words and keeps the default margins.
  if (f.size() == 6) return ReadOptions(f[5], e);
  return std::nullopt;
}

}  // namespace

// Adds up number and unit pairs: "1h30m" is 1 * 3600 + 30 * 60 = 5400. Units may come in any order
// or repeat; zero is returned as it is, and ReadTime refuses it.
std::optional<std::int64_t> DurationSeconds(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t total = 0, number = 0;
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      number = number * 10 + (c - '0');
      digits = true;
      // Checked at each digit, so a long run of digits cannot overflow `number`.
      if (number > 1'000'000) return std::nullopt;
      continue;
    }
    // A unit needs a number before it, so "h" and "1hm" are refused.
    if (!digits) return std::nullopt;
    const std::int64_t unit = c == 'h' ? 3600 : c == 'm' ? 60 : c == 's' ? 1 : 0;
    if (unit == 0) return std::nullopt;
    total += number * unit;
    number = 0;
    digits = false;
  }
  if (digits) return std::nullopt;  // every number carries its unit
  return total;
}

TimerFile ReadTimerFile(std::string_view bytes) {
  TimerFile file;
  int number = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = TrimField(bytes.substr(at, end - at));
    // Counted before blank and comment lines are skipped, so the numbers match the lines of the
    // file.
    ++number;
    // "\r\n" is stepped over as one line end; taken as two it would count an extra line. At the
    // end of the bytes this goes past the size and ends the loop.
    at = end + (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    if (line.empty() || line.front() == '#') continue;
    TimerEvent event;
    event.line = number;
    // A bad line is left out of the events but reading goes on, so one pass reports the problems
    // of the whole file.
    if (std::optional<std::string> problem = ReadLine(line, event)) {
      file.problems.push_back({number, *problem});
    } else {
      file.events.push_back(event);
    }
  }
  return file;
}

}  // namespace korvanta::rec
