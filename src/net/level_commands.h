#pragma once
// Handlers of the command table: get_level and set_level.
#include "net/answer_formatter.h"
#include "net/command_line_parser.h"
#include "net/rig_control.h"

namespace korvanta::net {

Answer SetLevel(const Request& request, RigControl& rig);
Answer GetLevel(const Request& request, RigControl& rig);
// Whether a get_level request reads the signal strength (STRENGTH, RAWSTR).
bool ReadsStrength(const Request& request);

}  // namespace korvanta::net
