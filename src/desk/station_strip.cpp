/*
 * Lays the result of a schedule lookup out as text rows of one common width. StationStripRows
 * starts from blank rows and overwrites the ones it needs, so unused rows come back full of blanks
 * rather than empty. StationRow sets an entry in fixed columns around a station column that takes
 * the remaining width, and Fit holds columns and finished rows to their cell counts.
 */
#include "desk/station_strip.h"

#include <cstdio>

#include "desk/field_text.h"

namespace korvanta {
namespace {

constexpr std::size_t kKhzWidth = 8;
constexpr std::size_t kDaysWidth = 5;   // "Mo-Fr", "24567", "Last7"
constexpr std::size_t kItuWidth = 3;
constexpr std::size_t kSiteWidth = 7;   // "/UZB", "/BUL-s"
constexpr std::size_t kLanguageWidth = 3;
constexpr std::size_t kTargetWidth = 5;
// Frequency, blank, time span (9), blank; a blank before each cell after
// the station.
constexpr std::size_t kFixedWidth = kKhzWidth + 1 + 9 + 1 + 1 + kDaysWidth + 1 + kItuWidth + 1 +
                                    kSiteWidth + 1 + kLanguageWidth + 1 + kTargetWidth;

// Monday comes first because WeekdayOfDays, whose result is the index here, gives 0 for Monday.
constexpr const char* kDayNames[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

// Cut or padded with blanks to exactly `width`.
std::string Fit(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string KhzText(std::int64_t hz) {
  std::string text = std::to_string(hz / 1000);
  if (const std::int64_t rest = hz % 1000; rest != 0) {
    char decimals[16];
    std::snprintf(decimals, sizeof decimals, ".%03d", static_cast<int>(rest));
    // The rest is not zero, so stripping zeros stops at a digit before it reaches the point:
    // 6070050 Hz gives ".050", then "6070.05".
    std::string fraction = decimals;
    while (fraction.back() == '0') fraction.pop_back();
    text += fraction;
  }
  return text;
}

std::string ClockText(int minute) {
  char text[16];
  // Minute 1440 comes out as "2400", not "0000", since the hours are not wrapped.
  std::snprintf(text, sizeof text, "%02d%02d", minute / 60, minute % 60);
  return text;
}

std::string ToleranceText(std::int64_t hz) {
  return hz % 1000 == 0 ? std::to_string(hz / 1000) : "0." + std::to_string(hz % 1000 / 100);
}

}  // namespace

std::string TransmitterSite(std::string_view remarks) {
  const std::size_t slash = remarks.find('/');
  if (slash == std::string_view::npos) return {};
  std::size_t end = slash + 1;
  while (end < remarks.size() && remarks[end] != ' ' && remarks[end] != ',') ++end;
  // A slash with nothing behind it names no site. Otherwise the slash stays in the result: "via
  // /BUL-s, tests" gives "/BUL-s".
  if (end == slash + 1) return {};
  return std::string(remarks.substr(slash, end - slash));
}

std::string StationRow(const ScheduleEntry& entry, int width) {
  // The fixed columns take 47 cells, so a width of 80 leaves 33 for the station. At 55 or less the
  // station keeps 8 cells and the row's right end is cut instead.
  const std::size_t station_width = width > static_cast<int>(kFixedWidth + 8)
                                        ? static_cast<std::size_t>(width) - kFixedWidth
                                        : 8;
  std::string khz = KhzText(entry.hz);
  if (khz.size() < kKhzWidth) khz.insert(0, kKhzWidth - khz.size(), ' ');
  // ScreenCodes runs before Fit so that the cut counts screen codes, not the bytes of the source
  // text.
  std::string row = khz + ' ' + ClockText(entry.start_minute) + '-' + ClockText(entry.end_minute) +
                    ' ' + Fit(ScreenCodes(entry.station), station_width) + ' ' +
                    Fit(ScreenCodes(entry.days), kDaysWidth) + ' ' +
                    Fit(ScreenCodes(entry.itu), kItuWidth) + ' ' +
                    Fit(ScreenCodes(TransmitterSite(entry.remarks)), kSiteWidth) + ' ' +
                    Fit(ScreenCodes(entry.language), kLanguageWidth) + ' ' +
                    ScreenCodes(entry.target);
  // The target is not fitted on its own: as the last column it is padded or cut here with the
  // whole row.
  return Fit(std::move(row), static_cast<std::size_t>(width < 0 ? 0 : width));
}

StripRows StationStripRows(const StationLookup& lookup, std::int64_t tolerance_hz, int width) {
  const std::size_t w = static_cast<std::size_t>(width < 0 ? 0 : width);
  StripRows rows;
  for (std::string& row : rows) row = std::string(w, ' ');
  if (!lookup.on_air.empty()) {
    for (std::size_t i = 0; i < rows.size() && i < lookup.on_air.size(); ++i) {
      rows[i] = StationRow(*lookup.on_air[i], width);
    }
    // More on than the rows hold: the last row's end says how many more.
    if (lookup.on_air.size() > rows.size()) {
      // With six stations and four rows this is " +2 more", written over the last 8 cells of the
      // fourth station's row. A row too narrow for the note stays as it is.
      const std::string more = " +" + std::to_string(lookup.on_air.size() - rows.size()) + " more";
      std::string& last = rows.back();
      if (more.size() <= last.size()) last.replace(last.size() - more.size(), more.size(), more);
    }
  } else if (lookup.next != nullptr) {
    rows[0] = Fit("None on the air now; next due " +
                      std::string(kDayNames[WeekdayOfDays(lookup.next_start.day)]) + " " +
                      ClockText(lookup.next_start.minute) + " UTC:",
                  w);
    rows[1] = StationRow(*lookup.next, width);
  } else {
    rows[0] = Fit(lookup.any_near ? std::string("None on the air now, nor due within a year.")
                                  : "No station in the schedule within " +
                                        ToleranceText(tolerance_hz) + " kHz.",
                  w);
  }
  return rows;
}

}  // namespace korvanta
