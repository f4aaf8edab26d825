/*
 * Formats receptions for use elsewhere: AdifExport builds a whole ADIF file with one tagged record
 * each, ClubLine a single line of readable text. Both take dates and clock times from the same
 * helpers, and both leave out details that are empty. The ADIF side reduces free text to ASCII
 * before measuring it, while the club line keeps the text as stored.
 */
#include "desk/logbook_exports.h"

#include <cstdio>

#include "desk/ascii_text.h"
#include "desk/signal_report.h"
#include "desk/utc_time.h"

namespace korvanta {
namespace {

// The tag carries the value's length in bytes, so a value must have its final form before it gets
// here. "-73.5" with type N gives <APP_KORVANTA_DBM:5:N>-73.5 and a blank. An empty value drops
// the field altogether, which callers use to leave things out.
std::string AdifField(std::string_view name, const std::string& value, const char* type = nullptr) {
  if (value.empty()) return {};
  std::string field = "<" + std::string(name) + ":" + std::to_string(value.size());
  if (type != nullptr) field += std::string(":") + type;
  return field + ">" + value + " ";
}

// The width is a minimum: 7 at width 2 gives "07", but a longer number is not cut.
std::string Digits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

std::string DateText(std::int64_t utc_ms, const char* between) {
  const CivilDate date = CivilFromDays(UtcMinuteOf(utc_ms).day);
  return Digits(date.year, 4) + between + Digits(date.month, 2) + between + Digits(date.day, 2);
}

std::string ClockText(std::int64_t utc_ms, bool seconds) {
  // The second remainder is for times before 1970, where % gives a negative result: -1 ms becomes
  // 86399999, which is 23:59:59 of the day before.
  const std::int64_t in_day = ((utc_ms % 86'400'000) + 86'400'000) % 86'400'000;
  const int s = static_cast<int>(in_day / 1000);
  // For s = 76035 this gives 21, 1267 % 60 = 7 and 15, so "210715", or "2107" without seconds.
  return Digits(s / 3600, 2) + Digits(s / 60 % 60, 2) + (seconds ? Digits(s % 60, 2) : "");
}

// Works in whole numbers, so no digit is lost to rounding: 9580000 Hz gives "9.580000".
std::string MhzText(std::int64_t hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(hz / 1'000'000),
                static_cast<long long>(hz % 1'000'000));
  return text;
}

std::string KhzText(std::int64_t hz) {
  std::string text = std::to_string(hz / 1000);
  if (hz % 1000 != 0) {
    // The padding to three digits keeps the place value: 9580050 Hz leaves 50, padded to "050" and
    // trimmed to "05", for "9580.05". Unpadded it would read as half a kilohertz.
    std::string fraction = Digits(static_cast<int>(hz % 1000), 3);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text;
}

// ADIF's bands below 30 MHz; none for the broadcast bands.
std::string Band(std::int64_t hz) {
  struct Range {
    std::int64_t from, to;
    const char* name;
  };
  static constexpr Range kBands[] = {
      {135'700, 137'800, "2190m"}, {472'000, 479'000, "630m"},  {501'000, 504'000, "560m"},
      {1'800'000, 2'000'000, "160m"}, {3'500'000, 4'000'000, "80m"}, {5'060'000, 5'450'000, "60m"},
      {7'000'000, 7'300'000, "40m"}, {10'100'000, 10'150'000, "30m"}, {14'000'000, 14'350'000, "20m"},
      {18'068'000, 18'168'000, "17m"}, {21'000'000, 21'450'000, "15m"}, {24'890'000, 24'990'000, "12m"},
      {28'000'000, 29'700'000, "10m"},
  };
  for (const Range& band : kBands) {
    // Both edges belong to the band. A frequency such as 9580000 matches none, and the empty name
    // then drops the BAND field from the record.
    if (hz >= band.from && hz <= band.to) return band.name;
  }
  return {};
}

std::string Number(const std::optional<double>& value) {
  if (!value) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", *value);
  return text;
}

std::string AdifRecord(const Reception& r) {
  // The sidebands go out as MODE SSB with USB or LSB as SUBMODE; other modes leave SUBMODE empty,
  // so it is omitted.
  const bool sideband = r.mode == "USB" || r.mode == "LSB";
  std::string record = AdifField("QSO_DATE", DateText(r.utc_ms, "")) +
                       AdifField("TIME_ON", ClockText(r.utc_ms, true)) +
                       AdifField("FREQ", MhzText(r.dial_hz)) + AdifField("BAND", Band(r.dial_hz)) +
                       AdifField("MODE", sideband ? "SSB" : AsciiText(r.mode)) +
                       AdifField("SUBMODE", sideband ? r.mode : "") + AdifField("SWL", "Y") +
                       AdifField("COMMENT", AsciiText(r.station)) +
                       AdifField("RST_RCVD", AsciiText(r.report)) +
                       AdifField("NOTES", AsciiText(r.remarks, true)) +
                       AdifField("APP_KORVANTA_STATION", AsciiText(r.station), "S") +
                       AdifField("APP_KORVANTA_LANGUAGE", AsciiText(r.language), "S") +
                       AdifField("APP_KORVANTA_TARGET", AsciiText(r.target), "S") +
                       AdifField("APP_KORVANTA_SITE", AsciiText(r.site), "S") +
                       AdifField("APP_KORVANTA_MEMORY", AsciiText(r.memory), "S") +
                       AdifField("APP_KORVANTA_FILTER_HZ", r.filter_hz > 0 ? std::to_string(r.filter_hz) : "", "N") +
                       AdifField("APP_KORVANTA_AGC", AsciiText(r.agc), "S") +
                       AdifField("APP_KORVANTA_DBM", Number(r.dbm), "N") +
                       AdifField("APP_KORVANTA_S_UNITS", AsciiText(r.s_units), "S") +
                       AdifField("APP_KORVANTA_CORRECTED_HZ", std::to_string(r.corrected_hz), "N");
  return record + "<EOR>\r\n";
}

}  // namespace

std::string AdifExport(const std::vector<Reception>& receptions, const std::string& version,
                       std::int64_t created_utc_ms) {
  // The file must not open with "<": ADIF readers take that as a sign that there is no header.
  std::string text = "KORVANTA logbook, " + std::to_string(receptions.size()) + " receptions\r\n" +
                     AdifField("ADIF_VER", "3.1.0") + AdifField("PROGRAMID", "KORVANTA") +
                     AdifField("PROGRAMVERSION", AsciiText(version)) +
                     AdifField("CREATED_TIMESTAMP",
                               DateText(created_utc_ms, "") + " " + ClockText(created_utc_ms, true)) +
                     "<EOH>\r\n";
  for (const Reception& r : receptions) text += AdifRecord(r);
  return text;
}

std::string ClubLine(const Reception& r) {
  std::string details;
  // Puts the comma only between parts that are present, so missing details leave no gaps in the
  // list.
  const auto add = [&details](const std::string& part) {
    if (part.empty()) return;
    if (!details.empty()) details += ", ";
    details += part;
  };
  add(r.language);
  // The prefix is joined only to a real target; otherwise a bare "to " would count as a detail.
  add(r.target.empty() ? "" : "to " + r.target);
  add(r.site.empty() ? "" : "via " + r.site);
  // AM goes unmentioned, so a line without a mode means AM.
  add(r.mode == "AM" ? "" : r.mode);
  add(r.s_units);
  add(r.remarks);
  std::string line = KhzText(r.dial_hz) + " " + ClockText(r.utc_ms, false) + " " +
                     (r.station.empty() ? std::string("Unidentified") : r.station);
  if (!details.empty()) line += ", " + details;
  line += ".";
  if (!r.report.empty()) line += " " + std::string(SignalReportName(r.report)) + " " + r.report + ".";
  // Line ends inside the remarks would break the one line.
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // The closing line end is added after the loop, which would have turned it into a blank.
  return line + " " + DateText(r.utc_ms, "-") + "\n";
}

}  // namespace korvanta
