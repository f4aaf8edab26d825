#pragma once
// The calibration the panel uses when the operator gives none.
#include <vector>

#include "desk/strength_scale.h"

namespace korvanta {

// 100-30000 kHz: the raw readings either side of every step of
// round(20 log10(raw)), each at 20 log10(raw) - 127 dBm to the hundredth
// (moved by a hundredth where that rounding would land on the wrong side of
// the step), and the largest reading, 32895.
std::vector<StrengthRow> BuiltInStrengthRows();

}  // namespace korvanta
