#pragma once
// The clocks and names a recording goes by, the same in korvanta-rec and in
// korvanta-scan --record.
#include <cstdint>
#include <string>

#include "platform/audio/sndfile_writer.h"

namespace korvanta::recording {

// Milliseconds of UTC, and of the monotonic clock that paces a capture.
std::int64_t UtcMs();
std::int64_t MonotonicMs();
// A file's ending for the format: "flac", else "wav" (RF64 too).
std::string Extension(SoundFormat format);
// Frames at `rate` as hh:mm:ss, whole seconds.
std::string Clock(std::uint64_t frames, unsigned rate);

}  // namespace korvanta::recording
