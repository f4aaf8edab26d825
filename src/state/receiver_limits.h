#pragma once
// What the receiver can take, written once. The panel's entries and keys,
// the network port (through the facts the panel gives it), the memory files
// and the line all check, step and declare by these.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace korvanta {

// The dial, 0.1-30 MHz: in the panel's MHz and in Hz.
inline constexpr float kLowestMhz = 0.1f;
inline constexpr float kHighestMhz = 30.0f;
inline constexpr std::int64_t kLowestHz = 100'000;
inline constexpr std::int64_t kHighestHz = 30'000'000;

// The BFO offset (CW pitch), 0-2000 Hz.
inline constexpr float kHighestBfoHz = 2000.0f;

// Speaker volume and line level, 0 (soft) to 63 (loud).
inline constexpr float kLoudest = 63.0f;

// The tuning steps the Right arrow cycles through, largest first.
inline constexpr std::array<std::int64_t, 8> kTuningStepsHz = {100'000, 10'000, 5'000, 1'000,
                                                               500,     100,    50,    10};

// The same cycle in the panel's MHz, each step to the next (the smallest
// back to the largest). Exact equality, so a step typed as, say, 12.5 kHz is
// left alone.
inline constexpr std::array<std::pair<float, float>, kTuningStepsHz.size()> kStepCycle = [] {
  std::array<std::pair<float, float>, kTuningStepsHz.size()> cycle{};
  for (std::size_t i = 0; i < kTuningStepsHz.size(); ++i) {
    const std::int64_t next = kTuningStepsHz[(i + 1) % kTuningStepsHz.size()];
    cycle[i] = {static_cast<float>(static_cast<double>(kTuningStepsHz[i]) / 1e6),
                static_cast<float>(static_cast<double>(next) / 1e6)};
  }
  return cycle;
}();

// Each mode's normal filter width: what a mode gets when no width is asked
// for. 0 for a name that is none of the four.
int NormalPassbandHz(std::string_view mode_name);

// The filter number of nearest width to `hz`; the first of two as near.
int NearestFilterNumber(double hz);

// The line: 1200 bit/s, ten bits a byte (start, eight data, stop).
inline constexpr int kLineBitsPerSecond = 1200;
inline constexpr int kLineBitsPerByte = 10;
inline constexpr double kLineByteMs = kLineBitsPerByte * 1000.0 / kLineBitsPerSecond;

}  // namespace korvanta
