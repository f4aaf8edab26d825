#pragma once
// The single-key adjustments: they send their commands at once and rewrite
// only their own panel line.
#include <array>
#include <utility>

namespace korvanta {

// Right arrow: from 100 kHz down to 10 Hz, then back to 100 kHz (MHz). Exact
// equality, so a step typed as, say, 12.5 kHz is left alone.
inline constexpr std::array<std::pair<float, float>, 8> kStepCycle{{
    {0.1f, 0.01f},
    {0.01f, 0.005f},
    {0.005f, 0.001f},
    {0.001f, 0.0005f},
    {0.0005f, 0.0001f},
    {0.0001f, 0.00005f},
    {0.00005f, 0.00001f},
    {0.00001f, 0.1f},
}};

struct Program;

void StepFrequency(Program& program, int direction);
void NextStep(Program& program);
void NextFilter(Program& program);
void StepVolume(Program& program, int direction);
void ToggleMute(Program& program);

}  // namespace korvanta
