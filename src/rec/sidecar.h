#pragma once
// The CSV that goes beside each recording: when it started and why, every
// retune at its sample offset, the strength series, the schedule's match,
// the late and partial marks, the end.
#include <cstdint>
#include <optional>
#include <string>

namespace korvanta::rec {

// A strength reading in the three scales a listener reports in.
struct StrengthFigures {
  double db = 0;       // relative to S9, as the network's l STRENGTH
  double dbm = 0;
  std::string s_units;  // "S7", "S9+10"
};

// The first line of every sidecar.
std::string SidecarHeader();

struct SidecarLine {
  std::int64_t utc_ms = 0;
  std::uint64_t sample = 0;  // frame offset in the file
  std::string event;         // start, station, retune, strength, late, partial, end
  std::int64_t hz = 0;
  std::string mode;
  std::optional<StrengthFigures> strength;
  std::string detail;        // what started it, the station, the reason
};

// One CSV record, RFC 4180 quoting, ended by CRLF; control bytes in the
// texts become blanks.
std::string SidecarRecord(const SidecarLine& line);

}  // namespace korvanta::rec
