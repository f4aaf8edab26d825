#pragma once
// The filter table screen and its choice.
namespace korvanta {

struct Program;

void ChooseFilter(Program& program);

}  // namespace korvanta
