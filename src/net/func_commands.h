#pragma once
// Handlers of the command table: set_func and get_func. MUTE alone is
// served: the speaker silenced with the line level kept.
#include "net/answer_formatter.h"
#include "net/command_line_parser.h"
#include "net/rig_control.h"

namespace korvanta::net {

Answer SetFunc(const Request& request, RigControl& rig);
Answer GetFunc(const Request& request, RigControl& rig);

}  // namespace korvanta::net
