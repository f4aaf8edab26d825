#pragma once
// The single-key adjustments: they send their commands at once and rewrite
// only their own panel line.
namespace korvanta {

struct Program;

void StepFrequency(Program& program, int direction);
void NextStep(Program& program);
void NextFilter(Program& program);
void StepVolume(Program& program, int direction);
void ToggleMute(Program& program);

}  // namespace korvanta
