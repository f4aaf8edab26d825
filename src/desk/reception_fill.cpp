/*
 * Fills in the desk's share of a Reception from the schedule and from strength readings, using the
 * dial frequency, mode and time already in it, so those must be set first.
 */
#include "desk/reception_fill.h"

#include "base/terminal_safe_text.h"
#include "desk/s_units.h"
#include "desk/schedule_lookup.h"
#include "desk/station_strip.h"
#include "desk/utc_time.h"

namespace korvanta {

void FillScheduleMatch(Reception& r, const Schedule& schedule) {
  const StationLookup found = LookUpStations(schedule, r.dial_hz, ToleranceHz(r.mode), UtcMinuteOf(r.utc_ms));
  // With nothing on the air the four text fields are left as they stand, not cleared.
  if (found.on_air.empty()) return;
  const ScheduleEntry& best = *found.on_air.front();
  r.station = TerminalSafeText(best.station);
  r.language = TerminalSafeText(best.language);
  r.target = TerminalSafeText(best.target);
  r.site = TerminalSafeText(TransmitterSite(best.remarks));
}

void FillStrength(Reception& r, double raw, double panel_db, const StrengthScale& scale) {
  const double dbm = scale.Dbm(raw, r.dial_hz);
  r.raw = raw;
  r.db = panel_db;
  r.dbm = dbm;
  r.s_units = SUnitText(dbm);
}

void FillStrengthOverS9(Reception& r, double db_over_s9) {
  // 10 dB over S9 gives -73 + 10 = -63 dBm.
  r.dbm = kS9Dbm + db_over_s9;
  r.s_units = SUnitTextOverS9(db_over_s9);
}

}  // namespace korvanta
