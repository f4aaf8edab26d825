#pragma once
// The signal-strength poll on the line.
#include <optional>
#include <string_view>

#include "link/radio_link.h"

namespace korvanta {

// Strength value from an answer: the two bytes after the first "X"
// (first x 128 + second); nothing when the answer holds no "X".
std::optional<float> StrengthValue(std::string_view answer);
// 20 log10(value), or 0.1 for 0, stored in single precision.
float StrengthDb(float value);
// True when the waiting bytes hold a complete reply: "X", two bytes, CR.
bool HoldsCompleteReply(std::string_view bytes);

// Sends "X" and waits for the reply that answers it, counting the replies
// still owed to earlier queries, and returns its reading with the set-up it
// was measured under. Nothing when no receiver is known, or when what came
// back is no reply the count can vouch for (the line is then emptied until
// quiet before the next query). Nothing at all within the reply bound is
// error 24.
std::optional<StrengthReading> PollStrength(RadioLink& link);

}  // namespace korvanta
