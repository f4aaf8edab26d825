#pragma once
// What a memory scan stopped on: the hit list as CSV (a line a stop) and
// the time on air per memory.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/memory_scan_run.h"
#include "scan/station_names.h"

namespace korvanta::scan {

// The header line of the hit list, CR LF ended.
std::string HitListHeader(bool with_station);
// One stop as a CSV line (RFC 4180, CR LF): UTC start and end, memory
// number and name, frequency, peak and mean in dB over S9 and S-units, and
// the schedule's station then on the air when `names` is given.
std::string HitLine(const Hit& hit, const StationNames* names);

// A line per memory that made a stop, in memory order: "  12 BBC 9.41000
// MHz  3 stops  1:02 on the air (peak S9+6)".
std::vector<std::string> TimeOnAirSummary(const std::vector<Hit>& hits);

// "S7" or "S9+10" for dB over S9; "S7" is -12 dB, "S9+10" +10 dB. Nothing
// for other text.
std::optional<double> SUnitsToDb(std::string_view text);

}  // namespace korvanta::scan
