#include "rec/capture_pace.h"

namespace korvanta::rec {

std::int64_t MsToHoldCapture(std::uint64_t frames_read, unsigned rate, std::int64_t elapsed_ms) {
  if (rate == 0 || elapsed_ms < 0) return 0;
  // In whole microseconds, so the bound is exact: the frames' own time may
  // exceed the time elapsed by the drift allowed; beyond it the read is held
  // until elapsed x (1 + drift) reaches the frames' time.
  constexpr std::int64_t kMillion = 1'000'000;
  const auto frames_us = static_cast<std::int64_t>(frames_read * 1'000'000ULL / rate);
  const std::int64_t allowed_us = elapsed_ms * (kMillion + kCardDriftPpm) / 1000;
  if (frames_us <= allowed_us) return 0;
  const std::int64_t until_us = (frames_us * kMillion + kMillion + kCardDriftPpm - 1) / (kMillion + kCardDriftPpm);
  const std::int64_t hold_us = until_us - elapsed_ms * 1000;
  return hold_us > 0 ? (hold_us + 999) / 1000 : 0;
}

}  // namespace korvanta::rec
