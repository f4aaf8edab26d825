#pragma once
// Carries out one request on the panel and gives the answer to format.
#include "net/answer_formatter.h"
#include "net/command_line_parser.h"
#include "net/rig_control.h"

namespace korvanta::net {

// An unknown or incomplete request is "not available"; any other runs its
// table row's handler. A set is checked first (unknown level, bad value:
// not available, invalid parameter), then goes to the panel, which takes
// every set (holding it while the operator is busy).
Answer RunRequest(const Request& request, RigControl& rig);

}  // namespace korvanta::net
