#pragma once
// Carries out one request on the panel and gives the answer to format.
#include "net/answer_formatter.h"
#include "net/command_line_parser.h"
#include "net/rig_control.h"

namespace korvanta::net {

// An unknown or incomplete request is "not available"; any other runs its
// table row's handler. A set is checked first (unknown level, bad value:
// not available, invalid parameter), then goes through WhenAllowed.
Answer RunRequest(const Request& request, RigControl& rig);

// The call's code, or kRejected without calling while sets are not allowed.
template <typename Call>
int WhenAllowed(RigControl& rig, Call call) {
  return rig.SetsAllowed() ? call() : kRejected;
}

}  // namespace korvanta::net
