#pragma once
// The system's calendar time, read in UTC.
#include "seams/utc_clock.h"

namespace korvanta {

class SystemUtcClock : public UtcClock {
 public:
  std::int64_t UnixMs() const override;
};

}  // namespace korvanta
