#pragma once
// The signal-strength poll and its two screen lines.
#include <optional>
#include <string_view>

namespace korvanta {

struct Program;

// Strength value from an answer: the two bytes after the first "X"
// (first x 128 + second); nothing when the answer holds no "X".
std::optional<float> StrengthValue(std::string_view answer);
// 20 log10(value), or 0.1 for 0, stored in single precision.
float StrengthDb(float value);
// True when the waiting bytes hold a complete reply: "X", two bytes, CR.
bool HoldsCompleteReply(std::string_view bytes);

void PollSignalStrength(Program& program);

}  // namespace korvanta
