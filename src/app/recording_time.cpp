/*
 * Reads the wall clock and the steady clock in milliseconds, and turns a format and a frame count
 * into text.
 */
#include "app/recording_time.h"

#include <chrono>
#include <cstdio>

namespace korvanta::recording {

std::int64_t UtcMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string Extension(SoundFormat format) { return format == SoundFormat::kFlac ? "flac" : "wav"; }

std::string Clock(std::uint64_t frames, unsigned rate) {
  // The division drops a part second: 172,799 frames at 48000 print 00:00:03. `rate` must not be
  // 0, and hours run on past 99.
  const std::uint64_t s = frames / rate;
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(s / 3600),
                static_cast<unsigned long long>(s / 60 % 60), static_cast<unsigned long long>(s % 60));
  return text;
}

}  // namespace korvanta::recording
