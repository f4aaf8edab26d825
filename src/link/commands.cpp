#include "link/commands.h"

#include "console/program.h"

namespace korvanta {

void SendTuning(Program& program, const TuningWords& words) {
  program.link.SendLine(TuningCommand(words));
}

void SendFilter(Program& program) { program.link.SendLine(FilterCommand(program.live)); }

void SendMode(Program& program) { program.link.SendLine(ModeCommand(program.live)); }

void SendVolume(Program& program) { program.link.SendLine(VolumeCommand(program.live)); }

void SendLineLevel(Program& program) {
  program.link.SendLine(LineLevelCommand(program.live));
}

void SendAgc(Program& program) { program.link.SendLine(AgcCommand(program.live)); }

void SendAllSettings(Program& program, const TuningWords& words) {
  SendFilter(program);
  SendMode(program);
  SendTuning(program, words);
  SendVolume(program);
  SendLineLevel(program);
  SendAgc(program);
}

TuningWords ComputeTuningWords(Program& program) {
  return ComputeTuningWords(program.live, program.vfos);
}

}  // namespace korvanta
