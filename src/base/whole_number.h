#pragma once
// Values stored as singles and made whole, with their range checks.
namespace korvanta {

// A double stored into a single-precision variable; beyond the single range
// it raises overflow (error 6).
float ToSingle(double value);

// Nearest whole number, halves to even; outside -32768..32767 raises
// overflow (error 6).
int WholeNumber(double value);

}  // namespace korvanta
