#pragma once
// The typed entries and the one-key choices.
namespace korvanta {

struct Program;

void EnterFrequency(Program& program);
void ChooseFilter(Program& program);
void EnterVolume(Program& program);
void EnterLineLevel(Program& program);
void EnterStep(Program& program);
void EnterBfo(Program& program);
void ChooseAgc(Program& program);
void ChooseMode(Program& program);

}  // namespace korvanta
