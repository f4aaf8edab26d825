#pragma once
// The receiver's mode a schedule line implies. EiBi's lines are broadcasts
// in AM unless they say otherwise, and they say it in a few ways: "USB" or
// "LSB" as the whole Days field (a volmet on the air every day), as a word
// of the station ("FUE French Navy USB/FSK", "WJHR Milton, FL (USB)") or of
// the remarks, and "-CW" as the language (Morse).
#include <string>

#include "desk/schedule_entry.h"

namespace korvanta::rec {

// "USB", "LSB", "CW", or empty when the line names no mode (AM then).
std::string ModeOfLine(const ScheduleEntry& line);

// Days holds a mode, not a word for irregular days: the line is daily.
bool ModeInDays(const ScheduleEntry& line);

}  // namespace korvanta::rec
