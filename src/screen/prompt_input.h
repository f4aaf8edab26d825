#pragma once
// What the prompts, the one-key choices and the Tune command share: a typed
// answer read as a number, and a key wait that blocks between rounds.
#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

class Console;

// PromptedAnswer at the cursor; an empty answer gives nothing, any other is
// TextToNumber stored as a single. A number beyond the single range gives
// infinity with its sign (no typed answer raises overflow).
std::optional<float> NumberAnswer(Console& console, std::string_view prompt);

// ReadKeyNow until a key has been read; between rounds it blocks until a key
// is waiting. The second form places the cursor before every read.
std::string ReadChoiceKey(Console& console);
std::string ReadChoiceKey(Console& console, int row, int column);

// A one-character key text with a-z made capital; anything else unchanged
// (a special key's second character is a scan code, not a letter).
std::string UpperCasedKey(std::string key);

}  // namespace korvanta
