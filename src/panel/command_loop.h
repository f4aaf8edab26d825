#pragma once
// Start-up, the command loop, and the ways the program ends.
#include <string>

#include "base/run_time_error.h"
#include "panel/key_table.h"

namespace korvanta {

struct Program;

// How a run ended: the exit status and, for an error, the line for standard
// error.
struct ProgramEnd {
  int status = 0;
  std::string error_line;
  std::string screen_line;  // for the normal screen once the terminal is back
};

// Start-up then the command loop; returns how the program ended.
ProgramEnd RunProgram(Program& program);
// One pass of the loop (redraw test, store into the active VFO, key wait,
// dispatch, flush); returns the dispatched command's step. `redraw` is the
// step the previous pass returned (the RedrawFlag): after kKeepScreen the
// pass draws nothing, after anything else it redraws in full. Throws what
// the error mode does not handle.
LoopStep CommandLoopPass(Program& program, LoopStep redraw = LoopStep::kFullRedraw);

}  // namespace korvanta
