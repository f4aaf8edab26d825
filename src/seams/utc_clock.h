#pragma once
// The calendar time in UTC, for what is dated: the broadcast schedule's
// minute and weekday, the signal log's time stamps.
#include <cstdint>

namespace korvanta {

class UtcClock {
 public:
  virtual ~UtcClock() = default;
  // Milliseconds since 1970-01-01T00:00:00Z.
  virtual std::int64_t UnixMs() const = 0;
};

}  // namespace korvanta
