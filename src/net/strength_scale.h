#pragma once
// Hamlib's STRENGTH level from the panel's strength in dB.
namespace korvanta::net {

// The panel shows db = 20 log10(raw) (0.1 for raw 0) from the 14-bit
// reading (first byte x 128 + second). Hamlib wants dB relative to S9, with
// S-units of 6 dB, so S0 is -54. The reading's 84 dB (raw 1 to 16383) are
// laid on S0 .. S9+30: STRENGTH = round(db) - 54, which puts S9 at raw 501
// (54 dB).
int StrengthOverS9(double db);

inline constexpr int kS9Db = 54;

}  // namespace korvanta::net
