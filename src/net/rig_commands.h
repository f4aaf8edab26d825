#pragma once
// Handlers of the command table: what the receiver is and the state it
// is in.
#include "net/answer_formatter.h"
#include "net/command_line_parser.h"
#include "net/rig_control.h"

namespace korvanta::net {

Answer GetPtt(const Request& request, RigControl& rig);
Answer GetInfo(const Request& request, RigControl& rig);
Answer GetPowerstat(const Request& request, RigControl& rig);
Answer GetLockMode(const Request& request, RigControl& rig);
Answer ChkVfo(const Request& request, RigControl& rig);
Answer DumpState(const Request& request, RigControl& rig);
Answer DumpCaps(const Request& request, RigControl& rig);
Answer GetRigInfo(const Request& request, RigControl& rig);
Answer GetModes(const Request& request, RigControl& rig);
Answer Done(const Request& request, RigControl& rig);       // q, AOS, LOS: "RPRT 0"
Answer NotServed(const Request& request, RigControl& rig);  // "RPRT -11"

}  // namespace korvanta::net
