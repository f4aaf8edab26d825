#pragma once
// The signal-strength poll and its two screen lines.
namespace korvanta {

struct Program;

// One poll; when it gave a strength, the strength and status lines.
void PollSignalStrength(Program& program);

}  // namespace korvanta
