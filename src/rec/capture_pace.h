#pragma once
// How long a capture's next read is held so that a take keeps the clock's
// time. A file or a null device hands its frames at once and is held to real
// time. A sound card runs on its own crystal, some tens of ppm off the
// system's clock either way, and is never held for that: held to the system's
// clock, a card only 100 ppm fast would gain on its reader until the
// driver's buffer overran and a stretch of audio was lost, about every two
// hours. So frames may run ahead of the clock by kCardDriftPpm of the time
// elapsed; only a device further ahead is waited for.
#include <cstdint>

namespace korvanta::rec {

inline constexpr std::int64_t kCardDriftPpm = 1000;

// Milliseconds to wait before the next read, when `frames_read` frames at
// `rate` have come in `elapsed_ms` since the capture began; 0 for none.
std::int64_t MsToHoldCapture(std::uint64_t frames_read, unsigned rate, std::int64_t elapsed_ms);

}  // namespace korvanta::rec
