#include "panel/prompts.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <string_view>

#include "panel/program.h"
#include "screen/prompt_input.h"
#include "state/receiver_limits.h"

namespace korvanta {
namespace {

// One round of a typed entry on the prompt line.
std::optional<float> AskOnPromptLine(Program& program, std::string_view prompt) {
  StartPromptLine(program);
  return NumberAnswer(program.console, prompt);
}

// Asked again until the answer lies in [low, high] or is empty.
std::optional<float> AskInRange(Program& program, std::string_view prompt, float low,
                                float high) {
  for (;;) {
    const std::optional<float> number = AskOnPromptLine(program, prompt);
    if (!number || (*number >= low && *number <= high)) return number;
  }
}

// A little above the top of the band, where the tuning computation counts
// the steps of the frequency.
constexpr double kCountedUpTo = 31.0;
// A negative step snaps the frequency up by as much as one step (twice at the
// top of the band). Up to the width of the band the tuning words carry the
// result with room to spare; a longer one puts every frequency outside it.
constexpr double kMostNegativeStep = -30.0;

// A step the tuning computation can use anywhere in the band: not zero (it
// divides by the step), not so small that the count of steps overflows a
// single, not so far below zero that the snapped frequency leaves the words.
bool UsableStep(float step) {
  const double size = std::fabs(static_cast<double>(step));
  return std::isfinite(size) && size > 0 && kCountedUpTo / size < FLT_MAX &&
         step >= kMostNegativeStep;
}

}  // namespace

void EnterFrequency(Program& program) {
  const std::optional<float> number = AskOnPromptLine(program, "Enter Frequency in MHz ");
  if (!number) return;
  const float frequency = *number;
  // Out of range is ignored without a word; the bounds are the singles.
  if (frequency == 0.0f) return;
  if (frequency > kHighestMhz) return;
  if (frequency < kLowestMhz) return;
  program.live.frequency = frequency;
  program.live.exact.reset();  // typed: the keys' grid, even at a program's value
}

void EnterVolume(Program& program) {
  const std::optional<float> number =
      AskInRange(program, "Speaker Volume Setting (0-63) (soft->loud) ", 0.0f, kLoudest);
  if (number) program.live.volume = *number;
}

void EnterLineLevel(Program& program) {
  const std::optional<float> number =
      AskInRange(program, "Line Out Volume Setting (0-63) (soft->loud) ", 0.0f, kLoudest);
  if (number) program.live.line_level = *number;
}

void EnterStep(Program& program) {
  for (;;) {
    const std::optional<float> number = AskOnPromptLine(program, "Tuning Step Size in KHz ");
    if (!number) return;
    // Typed in kHz, kept in MHz. A step the tuning cannot use is asked again,
    // as an out-of-range answer is at the other entries.
    const float step = static_cast<float>(static_cast<double>(*number) / 1000.0);
    if (UsableStep(step)) {
      program.live.step = step;
      return;
    }
  }
}

void EnterBfo(Program& program) {
  const std::optional<float> number =
      AskInRange(program, "Enter BFO Frequency (0-2000Hz) ", 0.0f, kHighestBfoHz);
  if (number) program.live.bfo_offset = *number;
}

}  // namespace korvanta
