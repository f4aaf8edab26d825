#include "screen/prompt_input.h"

#include <cmath>
#include <limits>

#include "base/ascii_upper.h"
#include "base/run_time_error.h"
#include "base/text_to_number.h"
#include "base/whole_number.h"
#include "screen/console.h"

namespace korvanta {

std::optional<float> NumberAnswer(Console& console, std::string_view prompt) {
  const std::string answer = console.PromptedAnswer(prompt);
  if (answer.empty()) return std::nullopt;
  const double number = TextToNumber(answer);
  try {
    return ToSingle(number);
  } catch (const RunTimeError&) {
    // Too large for a single: an infinity of its sign, which every entry's
    // range refuses as it refuses any answer out of range.
    return static_cast<float>(std::copysign(std::numeric_limits<double>::infinity(), number));
  }
}

std::string ReadChoiceKey(Console& console) { return console.ReadKeyWaiting(); }

std::string ReadChoiceKey(Console& console, int row, int column) {
  return console.ReadKeyWaiting([&] { console.PlaceCursor(row, column); });
}

std::string UpperCasedKey(std::string key) { return key.size() == 1 ? AsciiUpper(key) : key; }

}  // namespace korvanta
