#pragma once
// The typed entries.
namespace korvanta {

struct Program;

void EnterFrequency(Program& program);
void EnterVolume(Program& program);
void EnterLineLevel(Program& program);
void EnterStep(Program& program);
void EnterBfo(Program& program);

}  // namespace korvanta
