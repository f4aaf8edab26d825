#pragma once
// The last few seconds of audio, kept while no file is open, so that a
// recording the trigger starts late still holds the onset.
#include <cstdint>
#include <span>
#include <vector>

namespace korvanta::rec {

class PreRoll {
 public:
  // `frames` of `channels` interleaved samples; 0 frames keeps nothing.
  PreRoll(std::size_t frames, int channels);

  // Appends interleaved frames, dropping the oldest beyond the capacity.
  void Push(std::span<const std::int16_t> samples);
  // Everything held, oldest first, and empties the buffer.
  std::vector<std::int16_t> Take();
  std::size_t Frames() const { return held_ / channels_; }
  // Frames ever pushed: the capture's frame count at the newest sample.
  std::uint64_t FramesPushed() const { return pushed_; }

 private:
  std::vector<std::int16_t> ring_;
  std::size_t channels_;
  std::size_t start_ = 0;  // index of the oldest sample held
  std::size_t held_ = 0;   // samples held
  std::uint64_t pushed_ = 0;
};

}  // namespace korvanta::rec
