#pragma once
// Sending the receiver commands over the link.
#include "link/tuning.h"

namespace korvanta {

struct Program;

void SendTuning(Program& program, const TuningWords& words);
void SendFilter(Program& program);
void SendMode(Program& program);
void SendVolume(Program& program);
void SendLineLevel(Program& program);
void SendAgc(Program& program);
// W, M, N, V, A, G: 31 bytes. Uses the words of the last computation.
void SendAllSettings(Program& program, const TuningWords& words);
// ComputeTuningWords on the program's live settings and VFOs.
TuningWords ComputeTuningWords(Program& program);

}  // namespace korvanta
