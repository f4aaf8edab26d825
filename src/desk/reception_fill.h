#pragma once
// A reception's parts that come from the desk: the schedule's best match at
// its frequency and time, and its strength in dB, dBm and S-units.
#include "desk/reception.h"
#include "desk/schedule_entry.h"
#include "desk/strength_scale.h"

namespace korvanta {

// The first station the schedule has on the air at the reception's dial
// frequency, mode and time (the strip's first row): its station, language,
// target and site, printable; the fields stay empty when none is on.
void FillScheduleMatch(Reception& reception, const Schedule& schedule);

// A raw reading measured at the reception's set-up: with the panel's dB
// figure for it, and dBm and S-units through the scale.
void FillStrength(Reception& reception, double raw, double panel_db, const StrengthScale& scale);

// A server's strength in dB over S9 alone (no raw reading): dBm and S-units.
void FillStrengthOverS9(Reception& reception, double db_over_s9);

}  // namespace korvanta
