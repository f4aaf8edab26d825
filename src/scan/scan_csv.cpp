/*
 * Writes all passes under a single header, one after another, with no mark where a new sweep
 * begins.
 */
#include "scan/scan_csv.h"

#include <cmath>
#include <cstdio>

#include "desk/utc_time.h"

namespace korvanta::scan {
namespace {

// Whole values are written without decimals, others with two: -12 stays "-12" and 3.456 becomes
// "3.46".
std::string DbText(double db) {
  char text[32];
  if (db == std::floor(db)) {
    std::snprintf(text, sizeof text, "%.0f", db);
  } else {
    std::snprintf(text, sizeof text, "%.2f", db);
  }
  return text;
}

}  // namespace

std::string ScanCsv(const std::vector<Pass>& passes) {
  std::string csv = "frequency_hz,utc,raw,db\r\n";
  for (const Pass& pass : passes) {
    for (const Reading& r : pass) {
      csv += std::to_string(r.hz) + "," + IsoUtcText(r.utc_ms) + "," +
             (r.raw ? std::to_string(*r.raw) : std::string()) + "," + DbText(r.db) + "\r\n";
    }
  }
  return csv;
}

}  // namespace korvanta::scan
