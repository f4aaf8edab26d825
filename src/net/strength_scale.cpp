/*
 * Rounds halves away from zero before shifting: 53.5 dB gives 0.
 */
#include "net/strength_scale.h"

#include <cmath>

namespace korvanta::net {

int StrengthOverS9(double db) { return static_cast<int>(std::lround(db)) - kS9Db; }

}  // namespace korvanta::net
