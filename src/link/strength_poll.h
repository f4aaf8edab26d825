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

// Sends "X", waits for the answer within the reply bound (a time-out is
// error 24) and returns its strength value; nothing when no receiver is
// known or the answer holds no "X".
std::optional<float> PollStrength(RadioLink& link);

}  // namespace korvanta
