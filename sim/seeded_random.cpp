/*
 * Yields a repeatable pseudo-random sequence from one state word, which each draw advances, so
 * call order decides the values.
 */
#include "seeded_random.h"

namespace korvanta::sim {

std::uint32_t SeededRandom::Next() {
  // xorshift32.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

std::string SeededRandom::GarbageBytes() {
  std::string bytes;
  const std::uint32_t count = 5 + Next() % 6;
  for (std::uint32_t i = 0; i < count; ++i) bytes += static_cast<char>(Next() & 0xFF);
  return bytes;
}

}  // namespace korvanta::sim
