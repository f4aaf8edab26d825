/*
 * Turns the text of single schedule fields into numbers, refusing a field as a whole when some
 * part of it does not fit. Small parsers for digits, day names and dates do the work, and the
 * public functions try them in turn and combine their results. Dates given as DDMM or as a day and
 * month name both come out as month x 100 + day, so they can be compared directly. No state is
 * kept between calls. Callers pass trimmed text, since most of the forms are matched by exact
 * length or position.
 */
#include "desk/schedule_fields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "base/ascii_digits.h"

namespace korvanta {
namespace {

// The length is tested first, so the value stays within 0-9999 and a sign or blank is refused.
std::optional<int> FourDigits(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// HHMM as a minute of the day, 0-1440 (2400 being the day's end).
std::optional<int> ClockMinute(std::string_view text) {
  // "0530" becomes 530, split into 5 and 30, which gives minute 330.
  const std::optional<int> hhmm = FourDigits(text);
  if (!hhmm) return std::nullopt;
  const int hours = *hhmm / 100;
  const int minutes = *hhmm % 100;
  // 2400 passes and gives 1440; 2401 does not.
  if (minutes > 59 || hours > 24 || (hours == 24 && minutes != 0)) return std::nullopt;
  return hours * 60 + minutes;
}

constexpr std::array<std::string_view, 7> kDayNames = {"mo", "tu", "we", "th", "fr", "sa", "su"};

// The weekday (0 = Monday) named at the start of `text`, by two letters or
// one digit 1-7; its length in `used`.
std::optional<int> DayAt(std::string_view text, std::size_t& used) {
  if (text.empty()) return std::nullopt;
  if (text[0] >= '1' && text[0] <= '7') {
    used = 1;
    return text[0] - '1';
  }
  if (text.size() < 2) return std::nullopt;
  // The cast to unsigned char matters: tolower on a negative char is undefined, and the file's
  // bytes may be in any encoding.
  const char pair[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(text[0]))),
                        static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])))};
  for (std::size_t d = 0; d < kDayNames.size(); ++d) {
    if (kDayNames[d] == std::string_view(pair, 2)) {
      used = 2;
      return static_cast<int>(d);
    }
  }
  return std::nullopt;
}

// Collects days into a bit mask, bit 0 for Monday. Separators are optional, so "1245" sets bits 0,
// 1, 3 and 4, giving 0x1B. One unreadable piece refuses the whole text, which lets ScheduleDays go
// on to its other forms.
std::optional<std::uint8_t> DayList(std::string_view text) {
  std::uint8_t days = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ',' || text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t used = 0;
    const std::optional<int> first = DayAt(text.substr(i), used);
    if (!first) return std::nullopt;
    i += used;
    int last = *first;
    if (i < text.size() && text[i] == '-') {
      // A dash at the very end leaves an empty rest, which DayAt refuses.
      const std::optional<int> end = DayAt(text.substr(i + 1), used);
      if (!end) return std::nullopt;
      i += 1 + used;
      last = *end;
    }
    // A range may run over the week's end: Sa-Mo is Sa, Su, Mo.
    for (int d = *first;; d = (d + 1) % 7) {
      // The bit is set before the test for the last day, so a single day takes one pass. Sa-Mo
      // runs 5, 6, 0 and gives 0x61.
      days = static_cast<std::uint8_t>(days | (1u << d));
      if (d == last) break;
    }
  }
  // Reached with no day set when the text held only commas and blanks.
  if (days == 0) return std::nullopt;
  return days;
}

bool IsWord(std::string_view text) {
  if (text.size() < 2) return false;
  for (const char c : text) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// February has 29 days because schedule dates carry no year, so 29 February must be accepted.
constexpr std::array<int, 12> kMonthDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<std::string_view, 12> kMonthNames = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};

// The month is checked before it serves as an index into the table.
bool RealDay(int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= kMonthDays[static_cast<std::size_t>(month - 1)];
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// "3Jan", "24Dec": month x 100 + day.
std::optional<int> OneDate(std::string_view text) {
  std::size_t digits = 0;
  int day = 0;
  while (digits < text.size() && digits < 2 && IsAsciiDigit(text[digits])) {
    day = day * 10 + (text[digits] - '0');
    ++digits;
  }
  // Exactly three characters must follow the one or two digits: "24Dec" has 2 + 3 and gives 1224.
  if (digits == 0 || text.size() != digits + 3) return std::nullopt;
  const std::string month = LowerCase(text.substr(digits));
  for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
    if (kMonthNames[m] == month) {
      const int number = static_cast<int>(m) + 1;
      if (!RealDay(number, day)) return std::nullopt;
      return number * 100 + day;
    }
  }
  return std::nullopt;
}

// The one weekday at the whole of `text`, by name or digit.
std::optional<int> OneDay(std::string_view text) {
  std::size_t used = 0;
  const std::optional<int> day = DayAt(text, used);
  // Text left over after the day refuses it, so "Sat" is not taken as "Sa".
  if (!day || used != text.size()) return std::nullopt;
  return day;
}

// "1.Sa" (the first Saturday of the month), "Last7" (the last Sunday).
std::optional<DaySet> WeekOfMonth(std::string_view text) {
  DaySet set;
  std::optional<int> day;
  // "1.Sa" gives week 1 and weekday bit 0x20; "Last7" gives week -1 and bit 0x40.
  if (text.size() >= 3 && text[0] >= '1' && text[0] <= '5' && text[1] == '.') {
    day = OneDay(text.substr(2));
    set.week_of_month = text[0] - '0';
  } else if (text.size() > 4 && LowerCase(text.substr(0, 4)) == "last") {
    day = OneDay(text.substr(4));
    set.week_of_month = -1;
  }
  // Covers both a text in neither form and one whose day could not be read.
  if (!day) return std::nullopt;
  set.weekdays = static_cast<std::uint8_t>(1u << *day);
  return set;
}

}  // namespace

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view TrimField(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Works in integers throughout, so no fraction is lost to floating point: "16.4" is 16 and 4,
// padded to 400 thousandths, which makes 16400 Hz.
std::optional<std::int64_t> ScheduleHz(std::string_view khz) {
  std::int64_t whole = 0;
  std::size_t i = 0;
  for (; i < khz.size() && IsAsciiDigit(khz[i]); ++i) {
    if (i >= 9) return std::nullopt;  // no receiver's kHz needs ten digits
    whole = whole * 10 + (khz[i] - '0');
  }
  if (i == 0) return std::nullopt;
  std::int64_t thousandths = 0;
  if (i < khz.size()) {
    if (khz[i] != '.') return std::nullopt;
    ++i;
    int places = 0;
    for (; i < khz.size(); ++i) {
      if (!IsAsciiDigit(khz[i])) return std::nullopt;
      // Digits past the third place are dropped without rounding, but they must still be digits.
      if (places < 3) thousandths = thousandths * 10 + (khz[i] - '0');
      ++places;
    }
    for (; places < 3; ++places) thousandths *= 10;
  }
  const std::int64_t hz = whole * 1000 + thousandths;
  if (hz <= 0) return std::nullopt;
  return hz;
}

std::optional<TimeSpan> ScheduleTimeSpan(std::string_view text) {
  // Nine characters with the dash at index 4 guarantee that both four-character halves exist.
  if (text.size() != 9 || text[4] != '-') return std::nullopt;
  const std::optional<int> start = ClockMinute(text.substr(0, 4));
  const std::optional<int> end = ClockMinute(text.substr(5, 4));
  // 2400 ends a day and starts none.
  if (!start || !end || *start == 1440) return std::nullopt;
  TimeSpan span;
  span.start_minute = *start;
  // 0000 as the end is midnight, the same as 2400. A span that ends as it
  // starts ("1241-1241", an identification) is on for that minute.
  span.end_minute = *end == 0 ? 1440 : *end == *start ? *start + 1 : *end;
  return span;
}

// The order of the attempts matters little for dates, as "3Jan" fails as a day list at "Ja", but
// day lists must come before words: "Mo" is also all letters and would otherwise count as
// irregular.
std::optional<DaySet> ScheduleDays(std::string_view text) {
  DaySet set;
  if (text.empty()) return set;
  if (const std::optional<std::uint8_t> days = DayList(text)) {
    set.weekdays = *days;
    return set;
  }
  if (const std::optional<int> date = OneDate(text)) {
    set.only_date = *date;
    return set;
  }
  if (const std::optional<DaySet> week = WeekOfMonth(text)) return week;
  if (IsWord(text)) {
    // The weekday mask stays at 0x7F here; StartsOn skips it for irregular entries.
    set.irregular = true;
    return set;
  }
  return std::nullopt;
}

std::optional<int> ScheduleDate(std::string_view text) {
  if (text.empty()) return 0;
  const std::optional<int> ddmm = FourDigits(text);
  if (!ddmm) return std::nullopt;
  // "3108" splits into day 31 and month 8 and is returned as 831.
  const int day = *ddmm / 100;
  const int month = *ddmm % 100;
  if (!RealDay(month, day)) return std::nullopt;
  return month * 100 + day;
}

std::optional<StopField> ScheduleStop(std::string_view text) {
  StopField stop;
  // A leading digit means a date must come first, and a bad one refuses the field. Fewer than four
  // characters fall through and are refused below, as no date was set.
  if (text.size() >= 4 && IsAsciiDigit(text[0])) {
    const std::optional<int> date = ScheduleDate(text.substr(0, 4));
    if (!date) return std::nullopt;
    stop.date = *date;
    text.remove_prefix(4);
  }
  // The note views the caller's text and must be copied if it is to outlast it. For "3108[0522]"
  // it is "[0522]", with date 831.
  stop.note = text;
  if (text.empty()) return stop;
  // At least one character must stand between the brackets, and no further bracket may, so "[]"
  // and "[a][b]" are refused.
  if (text.size() >= 3 && text.front() == '[' && text.back() == ']' &&
      text.substr(1, text.size() - 2).find_first_of("[]") == std::string_view::npos) {
    return stop;
  }
  // A stray tag straight after a date.
  const bool tag = stop.date != 0 && text.size() <= 2 &&
                   std::all_of(text.begin(), text.end(),
                               [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
  if (tag) return stop;
  return std::nullopt;
}

}  // namespace korvanta
