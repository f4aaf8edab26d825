#include "base/whole_number.h"

#include <cfloat>
#include <cmath>

#include "base/run_time_error.h"

namespace korvanta {

float ToSingle(double value) {
  // From half an ulp above the largest single on, a value rounds to infinity:
  // checked before the conversion, which is only defined for values in range.
  constexpr double kRoundsToInfinity = static_cast<double>(FLT_MAX) + 0x1p103;
  if (std::fabs(value) >= kRoundsToInfinity) {
    throw RunTimeError(ErrorNumber::kOverflow, "overflow: value beyond single precision");
  }
  return static_cast<float>(value);
}

int WholeNumber(double value) {
  // Checked first so that NaN and huge values never reach the conversion.
  if (!(value > -40000.0 && value < 40000.0)) {
    throw RunTimeError(ErrorNumber::kOverflow, "overflow: whole number out of range");
  }
  const double below = std::floor(value);
  const double fraction = value - below;  // exact for values of this size
  double whole = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) whole = below + 1.0;
  if (whole < -32768.0 || whole > 32767.0) {
    throw RunTimeError(ErrorNumber::kOverflow, "overflow: whole number out of range");
  }
  return static_cast<int>(whole);
}

}  // namespace korvanta
