#pragma once
// The receiver's source of chance, for the noise on the band and for the
// garbage it sends on request: small, seeded and reproducible, so a failing
// test can be run again with the same bytes.
#include <cstdint>
#include <string>

namespace korvanta::sim {

class SeededRandom {
 public:
  // A seed of 0 would stay 0 for ever: it counts as 1.
  explicit SeededRandom(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}

  std::uint32_t Next();
  // In [0, 1), in steps of 1/10000.
  double Unit() { return static_cast<double>(Next() % 10000) / 10000.0; }
  // 5 to 10 bytes of any value: enough to pass for an answer.
  std::string GarbageBytes();

 private:
  std::uint32_t state_;
};

}  // namespace korvanta::sim
