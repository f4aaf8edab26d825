/*
 * Converts one level to dBm by adding kS9Dbm, and to S-unit text.
 */
#include "rec/strength_figures.h"

#include "desk/s_units.h"

namespace korvanta::rec {

StrengthFigures FiguresOfDb(double db_over_s9) {
  return {db_over_s9, kS9Dbm + db_over_s9, SUnitTextOverS9(db_over_s9)};
}

}  // namespace korvanta::rec
