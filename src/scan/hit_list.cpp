/*
 * Turns finished hits into text, either one CSV line per stop or a summary line per memory, and
 * reads S-unit text back into dB. Levels come in as dB over S9 and are written as a one-decimal
 * number, as S-unit text or both. Nothing is kept between calls, so the caller has to pair the CSV
 * header with lines of the same shape.
 */
#include "scan/hit_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "base/frequency_text.h"
#include "desk/s_units.h"
#include "desk/utc_time.h"

namespace korvanta::scan {
namespace {

// A station's names hold commas and quotes now and then.
std::string CsvField(const std::string& text) {
  // Text without a comma, quote or line break goes out bare; other text is wrapped in quotes with
  // inner quotes doubled, so A"B,C becomes "A""B,C".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string OneDecimal(double value) {
  char text[32];
  // Rounding first lets the zero test catch small negatives: -0.04 rounds to -0.0, which would
  // otherwise print as "-0.0".
  const double tenths = std::round(value * 10) / 10;
  std::snprintf(text, sizeof text, "%.1f", tenths == 0 ? 0.0 : tenths);
  return text;
}

// Within a tuning step of the memory: the schedule's tolerance for AM.
constexpr std::int64_t kStationToleranceHz = 2000;

std::string Duration(std::int64_t ms) {
  // Rounds to the nearest second before splitting, so 61600 ms gives 62 s and "1:02".
  const std::int64_t s = (ms + 500) / 1000;
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
  }
  return text;
}

}  // namespace

// `with_station` must be true exactly when HitLine is given `names`, or the columns don't line up.
std::string HitListHeader(bool with_station) {
  return std::string("utc_start,utc_end,memory,name,frequency_hz,peak_db,peak_s,mean_db,mean_s") +
         (with_station ? ",station" : "") + "\r\n";
}

std::string HitLine(const Hit& hit, const StationNames* names) {
  std::string line = IsoUtcText(hit.start_utc_ms) + "," + IsoUtcText(hit.end_utc_ms) + "," +
                     std::to_string(hit.channel.number) + "," + CsvField(hit.channel.name) + "," +
                     std::to_string(hit.channel.hz) + "," + OneDecimal(hit.peak_db) + "," +
                     SUnitTextOverS9(hit.peak_db) + "," + OneDecimal(hit.mean_db) + "," +
                     SUnitTextOverS9(hit.mean_db);
  if (names) line += "," + CsvField(names->NameAt(hit.channel.hz, kStationToleranceHz, hit.start_utc_ms));
  return line + "\r\n";
}

std::vector<std::string> TimeOnAirSummary(const std::vector<Hit>& hits) {
  struct Total {
    const Channel* channel = nullptr;
    int stops = 0;
    std::int64_t ms = 0;
    // Far below a real reading, so the first hit's peak replaces it even when it is negative.
    double peak_db = -1e9;
  };
  // The map's key order puts the lines in memory order, whatever the order of the stops.
  std::map<int, Total> totals;
  for (const Hit& hit : hits) {
    Total& t = totals[hit.channel.number];
    // Points into the caller's `hits`, which outlives the totals; with several stops the last one
    // supplies name and frequency.
    t.channel = &hit.channel;
    ++t.stops;
    t.ms += hit.end_utc_ms - hit.start_utc_ms;
    t.peak_db = std::max(t.peak_db, hit.peak_db);
  }
  std::vector<std::string> lines;
  for (const auto& [number, t] : totals) {
    char head[16];
    std::snprintf(head, sizeof head, "%4d ", number);
    lines.push_back(std::string(head) + (t.channel->name.empty() ? "" : t.channel->name + " ") +
                    MhzText(t.channel->hz, 5) + " MHz  " + std::to_string(t.stops) +
                    (t.stops == 1 ? " stop  " : " stops  ") + Duration(t.ms) + " on the air (peak " +
                    SUnitTextOverS9(t.peak_db) + ")");
  }
  return lines;
}

std::optional<double> SUnitsToDb(std::string_view text) {
  if (text.size() < 2 || (text[0] != 'S' && text[0] != 's')) return std::nullopt;
  text.remove_prefix(1);
  const std::size_t plus = text.find('+');
  int units = 0;
  const std::string_view unit_text = text.substr(0, plus);
  const auto [end, error] = std::from_chars(unit_text.data(), unit_text.data() + unit_text.size(), units);
  // The whole text must be digits: from_chars stops at the first other character, so the end check
  // turns away "S7x".
  if (unit_text.empty() || error != std::errc() || end != unit_text.data() + unit_text.size()) return std::nullopt;
  // from_chars takes a minus sign, so "S-1" gets this far.
  if (units < 0 || units > 9) return std::nullopt;
  if (plus == std::string_view::npos) return (units - 9) * kDbPerSUnit;
  if (units != 9) return std::nullopt;  // only S9 has dB over it
  int over = 0;
  const std::string_view over_text = text.substr(plus + 1);
  const auto [over_end, over_error] = std::from_chars(over_text.data(), over_text.data() + over_text.size(), over);
  if (over_text.empty() || over_error != std::errc() || over_end != over_text.data() + over_text.size()) {
    return std::nullopt;
  }
  if (over < 0 || over > 100) return std::nullopt;
  return over;
}

}  // namespace korvanta::scan
