#pragma once
// The four rows under the panel that tell who is on the air at the tuned
// frequency: screen codes, each row exactly `width` cells, cut, never
// wrapped.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "desk/schedule_lookup.h"

namespace korvanta {

constexpr int kStripRows = 4;

using StripRows = std::array<std::string, kStripRows>;

// One station as a row: kHz, time span, station, days, ITU country, the
// transmitter's site when the remarks name one, language, target.
std::string StationRow(const ScheduleEntry& entry, int width);

// The site EiBi's remarks give a transmission sent from elsewhere: "/UZB"
// (a country), "/BUL-s" (a country and its site); empty when none.
std::string TransmitterSite(std::string_view remarks);

// The rows for a lookup: the stations on the air, best first; else a line
// telling when the next one is due and that one; else a line saying none is
// near. More on the air than the rows hold: the last row ends in "+N more".
// `tolerance_hz` is the one the lookup used.
StripRows StationStripRows(const StationLookup& lookup, std::int64_t tolerance_hz, int width);

}  // namespace korvanta
