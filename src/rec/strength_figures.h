#pragma once
// A server's STRENGTH (dB over S9) in the three scales of a report.
#include "rec/sidecar.h"

namespace korvanta::rec {

StrengthFigures FiguresOfDb(double db_over_s9);

}  // namespace korvanta::rec
