#pragma once
// One reception as the logbook keeps it: the receiver's set-up and reading
// when it was noted, the schedule's best match, the operator's report.
#include <cstdint>
#include <optional>
#include <string>

namespace korvanta {

struct Reception {
  std::int64_t utc_ms = 0;        // when it was noted
  std::int64_t dial_hz = 0;       // the frequency shown
  std::int64_t corrected_hz = 0;  // the frequency the receiver was sent
  std::string mode;               // "AM", "USB", "LSB", "CW"
  int filter_hz = 0;              // 0 when not known
  std::string agc;                // "SLOW", "MEDIUM", "FAST"; empty when not known
  // The strength, only when it was measured at this set-up: the raw
  // reading (when the source gives one), the panel's dB figure, dBm and
  // S-units ("S7", "S9+12").
  std::optional<double> raw;
  std::optional<double> db;
  std::optional<double> dbm;
  std::string s_units;
  // Text fields in UTF-8, printable.
  std::string memory;
  std::string station;
  std::string language;
  std::string target;
  std::string site;
  std::string report;  // SINPO (5 digits) or SIO (3); empty when not given
  std::string remarks;
};

}  // namespace korvanta
