#pragma once
// The signal-strength poll and its two screen lines.
namespace korvanta {

struct Program;

// One poll; when it gave a strength, the strength and status lines.
void PollSignalStrength(Program& program);
// With the signal log on, one poll for the log alone (and the network): the
// lines are not drawn. A sweep takes one at each step.
void PollForSignalLog(Program& program);

}  // namespace korvanta
