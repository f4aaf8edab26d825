#pragma once
// Handlers of the command table: frequency, mode, VFO and split, per VFO.
#include <optional>

#include "net/answer_formatter.h"
#include "net/command_line_parser.h"
#include "net/rig_control.h"

namespace korvanta::net {

// The VFO a request names: the one in use when it names none; nothing for
// a VFO the panel does not have.
std::optional<Vfo> TargetVfo(const Request& request, const RigControl& rig);
// Sets act on the VFO in use only: the receiver tunes that one, the other
// is a stored set-up (the port declares no targetable VFO).
bool NamesVfoInUse(const Request& request, const RigControl& rig);

Answer SetFreq(const Request& request, RigControl& rig);
Answer GetFreq(const Request& request, RigControl& rig);
Answer SetMode(const Request& request, RigControl& rig);
Answer GetMode(const Request& request, RigControl& rig);
Answer SetVfo(const Request& request, RigControl& rig);
Answer GetVfo(const Request& request, RigControl& rig);
Answer GetSplitVfo(const Request& request, RigControl& rig);
Answer GetVfoInfo(const Request& request, RigControl& rig);
Answer GetVfoList(const Request& request, RigControl& rig);

}  // namespace korvanta::net
