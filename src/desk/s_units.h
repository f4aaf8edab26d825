#pragma once
// Levels in S-units: S9 = -73 dBm and 6 dB a unit, as below 30 MHz.
#include <string>

namespace korvanta {

inline constexpr double kS9Dbm = -73;
inline constexpr double kDbPerSUnit = 6;

// dB over S9 for a level in dBm.
double DbOverS9(double dbm);
// The network's STRENGTH: dB over S9, rounded to whole dB.
int WholeDbOverS9(double dbm);
// "S0" .. "S9" (the unit reached, S0 at the least), "S9+N" above S9 with N
// the whole dB over it.
std::string SUnitText(double dbm);
// The same from dB over S9 (a rigctld server's STRENGTH).
std::string SUnitTextOverS9(double db_over_s9);
// dBm with one decimal, "-73.0".
std::string DbmText(double dbm);

}  // namespace korvanta
