#pragma once
// The companion's own keyboard while a memory scan runs, and its waits:
// every wait of the scan ends early on a key or a stop request.
#include <cstdint>
#include <optional>

namespace korvanta::scan {

class ScanKeys {
 public:
  virtual ~ScanKeys() = default;
  // Blocks up to `ms` (0: only looks); the key pressed, at once when one
  // is, or nothing when the time passed or a stop was asked for.
  virtual std::optional<char> KeyWithin(std::int64_t ms) = 0;
};

}  // namespace korvanta::scan
