/*
 * Lays out schedule entries as fixed-width text rows and picks what the strip shows for a lookup.
 * StationStripRows takes stations on the air first, then the next one due, then a plain message;
 * StationRow builds the station lines. Both end in Fit, which holds a row to the asked width.
 */
#include "desk/station_strip.h"

#include <cstdio>

#include "desk/field_text.h"

namespace korvanta {
namespace {

constexpr std::size_t kKhzWidth = 8;
constexpr std::size_t kLanguageWidth = 6;
constexpr std::size_t kTargetWidth = 8;
// Frequency, blank, time span (9), blank; blanks before language and target.
constexpr std::size_t kFixedWidth = kKhzWidth + 1 + 9 + 1 + 1 + kLanguageWidth + 1 + kTargetWidth;

constexpr const char* kDayNames[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

// Cut or padded with blanks to exactly `width`.
std::string Fit(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The remainder keeps three digits before its trailing zeros go: 6070050 Hz gives ".050", then
// "6070.05". A zero remainder skips this, so the trimming loop meets a nonzero digit before the
// point.
std::string KhzText(std::int64_t hz) {
  std::string text = std::to_string(hz / 1000);
  if (const std::int64_t rest = hz % 1000; rest != 0) {
    char decimals[16];
    std::snprintf(decimals, sizeof decimals, ".%03d", static_cast<int>(rest));
    std::string fraction = decimals;
    while (fraction.back() == '0') fraction.pop_back();
    text += fraction;
  }
  return text;
}

// Four digits for a minute of the day, so a span fills the 9 cells counted in kFixedWidth: 75
// gives "0115".
std::string ClockText(int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d", minute / 60, minute % 60);
  return text;
}

std::string ToleranceText(std::int64_t hz) {
  return hz % 1000 == 0 ? std::to_string(hz / 1000) : "0." + std::to_string(hz % 1000 / 100);
}

}  // namespace

std::string StationRow(const ScheduleEntry& entry, int width) {
  // The fixed columns take 35 cells; the station gets the rest, 45 of 80. At 43 or fewer it keeps
  // 8 and the row's right end is cut. Comparing as int keeps a negative width out of the unsigned
  // subtraction.
  const std::size_t station_width = width > static_cast<int>(kFixedWidth + 8)
                                        ? static_cast<std::size_t>(width) - kFixedWidth
                                        : 8;
  std::string khz = KhzText(entry.hz);
  if (khz.size() < kKhzWidth) khz.insert(0, kKhzWidth - khz.size(), ' ');
  std::string row = khz + ' ' + ClockText(entry.start_minute) + '-' + ClockText(entry.end_minute) +
                    ' ' + Fit(ScreenCodes(entry.station), station_width) + ' ' +
                    Fit(ScreenCodes(entry.language), kLanguageWidth) + ' ' +
                    ScreenCodes(entry.target);
  return Fit(std::move(row), static_cast<std::size_t>(width < 0 ? 0 : width));
}

StripRows StationStripRows(const StationLookup& lookup, std::int64_t tolerance_hz, int width) {
  const std::size_t w = static_cast<std::size_t>(width < 0 ? 0 : width);
  StripRows rows;
  // Rows not filled below stay blank at full width.
  for (std::string& row : rows) row = std::string(w, ' ');
  if (!lookup.on_air.empty()) {
    // Stations beyond the fourth are left out.
    for (std::size_t i = 0; i < rows.size() && i < lookup.on_air.size(); ++i) {
      rows[i] = StationRow(*lookup.on_air[i], width);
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
