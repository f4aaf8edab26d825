#pragma once
namespace korvanta {

struct Program;

// T: sweep up or down once a second, R reverses, any other key stops; or
// tune to a memory.
void AutoTune(Program& program);

}  // namespace korvanta
