#include "screen/prompt_input.h"

#include <cmath>
#include <limits>

#include "base/run_time_error.h"
#include "base/text_to_number.h"
#include "base/whole_number.h"
#include "screen/console.h"

namespace korvanta {
namespace {

std::string ReadKeyBlocking(Console& console, const int* row, const int* column) {
  for (;;) {
    if (row != nullptr) console.PlaceCursor(*row, *column);
    std::string key = console.ReadKeyNow();
    if (!key.empty()) return key;
    console.WaitForKey(-1);
  }
}

}  // namespace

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

std::string ReadChoiceKey(Console& console) { return ReadKeyBlocking(console, nullptr, nullptr); }

std::string ReadChoiceKey(Console& console, int row, int column) {
  return ReadKeyBlocking(console, &row, &column);
}

std::string UpperCasedKey(std::string key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') {
    key[0] = static_cast<char>(key[0] - 'a' + 'A');
  }
  return key;
}

}  // namespace korvanta
