#include "panel/prompts.h"

#include <optional>
#include <string_view>

#include "panel/program.h"
#include "screen/prompt_input.h"

namespace korvanta {
namespace {

// One round of a typed entry on the prompt line.
std::optional<float> AskOnPromptLine(Program& program, std::string_view prompt) {
  ClearPromptLine(program);
  program.console.PlaceCursor(kPromptRow, kPromptColumn);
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

}  // namespace

void EnterFrequency(Program& program) {
  const std::optional<float> number = AskOnPromptLine(program, "Enter Frequency in MHz ");
  if (!number) return;
  const float frequency = *number;
  // Out of range is ignored without a word; the bounds are the singles.
  if (frequency == 0.0f) return;
  if (frequency > 30.0f) return;
  if (frequency < 0.1f) return;
  program.live.frequency = frequency;
}

void EnterVolume(Program& program) {
  const std::optional<float> number =
      AskInRange(program, "Speaker Volume Setting (0-63) (soft->loud) ", 0.0f, 63.0f);
  if (number) program.live.volume = *number;
}

void EnterLineLevel(Program& program) {
  const std::optional<float> number =
      AskInRange(program, "Line Out Volume Setting (0-63) (soft->loud) ", 0.0f, 63.0f);
  if (number) program.live.line_level = *number;
}

void EnterStep(Program& program) {
  const std::optional<float> number = AskOnPromptLine(program, "Tuning Step Size in KHz ");
  if (!number) return;
  // Typed in kHz, kept in MHz. Zero and negative steps pass: the tuning
  // computation is where a zero step fails.
  program.live.step = static_cast<float>(static_cast<double>(*number) / 1000.0);
}

void EnterBfo(Program& program) {
  const std::optional<float> number =
      AskInRange(program, "Enter BFO Frequency (0-2000Hz) ", 0.0f, 2000.0f);
  if (number) program.live.bfo_offset = *number;
}

}  // namespace korvanta
