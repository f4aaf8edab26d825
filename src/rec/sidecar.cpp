/*
 * Formats the sidecar's lines as text. SidecarRecord must write its cells in the order
 * SidecarHeader names them, so a new column is a change to both.
 */
#include "rec/sidecar.h"

#include <cstdio>

#include "desk/utc_time.h"

namespace korvanta::rec {
namespace {

// Quotes are doubled and the whole text quoted only when it holds a quote or a comma: a"b becomes
// "a""b".
std::string Field(const std::string& text) {
  std::string clean;
  bool quote = false;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      clean += ' ';
    } else {
      if (c == '"' || c == ',') quote = true;
      clean += c;
      if (c == '"') clean += '"';
    }
  }
  return quote ? "\"" + clean + "\"" : clean;
}

std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

std::string SidecarHeader() {
  return "utc,sample,event,frequency_hz,mode,db,dbm,s_units,detail\r\n";
}

std::string SidecarRecord(const SidecarLine& l) {
  std::string out = IsoUtcText(l.utc_ms) + "," + std::to_string(l.sample) + "," + Field(l.event) + ",";
  out += (l.hz > 0 ? std::to_string(l.hz) : "") + "," + Field(l.mode) + ",";
  if (l.strength) {
    out += Decimal(l.strength->db) + "," + Decimal(l.strength->dbm) + "," + Field(l.strength->s_units);
  } else {
    // Three cells left empty, with the comma before the detail.
    out += ",,";
  }
  return out + "," + Field(l.detail) + "\r\n";
}

}  // namespace korvanta::rec
