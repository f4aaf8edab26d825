#include "net/strength_scale.h"

#include <cmath>

namespace korvanta::net {

int StrengthOverS9(int raw) {
  const double db = raw > 0 ? 20 * std::log10(static_cast<double>(raw)) : 0.1;
  return static_cast<int>(std::lround(db)) - kS9Db;
}

}  // namespace korvanta::net
