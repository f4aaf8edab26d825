/*
 * Converts levels between dBm, dB over S9 and the text shown for them, with S9 as the common
 * reference point.
 */
#include "desk/s_units.h"

#include <cmath>
#include <cstdio>

namespace korvanta {

double DbOverS9(double dbm) { return dbm - kS9Dbm; }

int WholeDbOverS9(double dbm) { return static_cast<int>(std::lround(DbOverS9(dbm))); }

std::string SUnitTextOverS9(double db_over_s9) {
  if (db_over_s9 >= 1) {
    return "S9+" + std::to_string(static_cast<long>(std::floor(db_over_s9)));
  }
  // Rounds down to the unit reached: -3 dB gives floor(8.5), so S8. From 0 up to 1 dB over still
  // reads S9.
  const double units = std::floor(9 + db_over_s9 / kDbPerSUnit);
  return "S" + std::to_string(units < 0 ? 0L : static_cast<long>(units));
}

std::string SUnitText(double dbm) { return SUnitTextOverS9(DbOverS9(dbm)); }

std::string DbmText(double dbm) {
  char text[32];
  // One decimal, and never "-0.0".
  const double tenths = std::round(dbm * 10) / 10;
  std::snprintf(text, sizeof text, "%.1f", tenths == 0 ? 0.0 : tenths);
  return text;
}

}  // namespace korvanta
