/*
 * Turns the peaks into CSV text: a header row, then a row per peak in the order given, with no
 * sorting here; an empty list gives the header alone.
 */
#include "scan/peaks_csv.h"

#include <cmath>
#include <cstdio>

#include "desk/utc_time.h"

namespace korvanta::scan {
namespace {

std::string DbText(double db) {
  char text[32];
  // A whole value prints without decimals, 34 as "34", and 7.25 prints as "7.25".
  std::snprintf(text, sizeof text, db == std::floor(db) ? "%.0f" : "%.2f", db);
  return text;
}

std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string PeaksCsv(const std::vector<PeakRow>& peaks) {
  std::string csv = "frequency_hz,utc,db,step_hz,station\r\n";
  for (const PeakRow& p : peaks) {
    csv += std::to_string(p.hz) + "," + IsoUtcText(p.utc_ms) + "," + DbText(p.db) + "," + std::to_string(p.step_hz) + "," + Field(p.station) + "\r\n";
  }
  return csv;
}

}  // namespace korvanta::scan
