#pragma once
// Who is on the air at a frequency: the names that label a scan's peaks.
#include <cstdint>
#include <string>

namespace korvanta::scan {

class StationNames {
 public:
  virtual ~StationNames() = default;
  // The station (or stations, joined) scheduled within `tolerance_hz` of
  // `hz` at the moment `utc_ms`; empty when none is known.
  virtual std::string NameAt(std::int64_t hz, std::int64_t tolerance_hz, std::int64_t utc_ms) const = 0;
};

}  // namespace korvanta::scan
