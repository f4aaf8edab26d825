#pragma once
// Start-up, the command loop, and the ways the program ends.
#include <string>

#include "console/run_time_error.h"

namespace korvanta {

struct Program;

// Start-up then the command loop; returns how the program ended.
ProgramEnd RunProgram(Program& program);
// One pass of the loop (redraw test, store into the active VFO, key wait,
// dispatch, flush). Throws what the error mode does not handle.
void CommandLoopPass(Program& program);
// Closes files and the channel, clears the screen, throws ProgramEnd.
[[noreturn]] void EndProgram(Program& program, int status = 0, std::string error_line = {});
// Writes the number, draws the panel, ends the program.
[[noreturn]] void GeneralErrorHandler(Program& program, const RunTimeError& error);

}  // namespace korvanta
