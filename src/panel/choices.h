#pragma once
// The one-key choices of AGC speed and mode.
namespace korvanta {

struct Program;

void ChooseAgc(Program& program);
void ChooseMode(Program& program);

}  // namespace korvanta
