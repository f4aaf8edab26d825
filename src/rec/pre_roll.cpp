/*
 * Keeps the newest samples in a ring sized once, at construction: Push overwrites the oldest when
 * it is full, and Take unrolls it oldest first.
 */
#include "rec/pre_roll.h"

namespace korvanta::rec {

PreRoll::PreRoll(std::size_t frames, int channels)
    : ring_(frames * static_cast<std::size_t>(channels)), channels_(static_cast<std::size_t>(channels)) {}

void PreRoll::Push(std::span<const std::int16_t> samples) {
  // Counted before any trimming, so frames the ring drops count too.
  pushed_ += samples.size() / channels_;
  const std::size_t size = ring_.size();
  if (size == 0) return;
  // Only the newest `size` samples can stay.
  if (samples.size() > size) samples = samples.subspan(samples.size() - size);
  for (const std::int16_t s : samples) {
    // When full, this lands on the oldest sample: size 4, start_ 3, held_ 4 gives 7 % 4 = 3.
    ring_[(start_ + held_) % size] = s;
    if (held_ < size) {
      ++held_;
    } else {
      start_ = (start_ + 1) % size;
    }
  }
}

std::vector<std::int16_t> PreRoll::Take() {
  std::vector<std::int16_t> out;
  out.reserve(held_);
  for (std::size_t i = 0; i < held_; ++i) out.push_back(ring_[(start_ + i) % ring_.size()]);
  start_ = 0;
  held_ = 0;
  return out;
}

}  // namespace korvanta::rec
