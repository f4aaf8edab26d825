#pragma once
// Carries out one request on the panel and gives the answer to format.
#include <string_view>

#include "net/answer_formatter.h"
#include "net/command_line_parser.h"
#include "net/rig_control.h"

namespace korvanta::net {

// What a client has told us that changes later answers.
struct ClientFacts {
  bool asked_chk_vfo = false;  // then dump_state carries its key=value lines
};

// A set is checked first (unknown level, bad value: not available, invalid
// parameter), then refused while the panel is busy (rejected), then made.
Answer RunRequest(const Request& request, RigControl& rig, ClientFacts& facts);

// The call's code, or kRejected without calling while sets are not allowed.
template <typename Call>
int WhenAllowed(RigControl& rig, Call call) {
  return rig.SetsAllowed() ? call() : kRejected;
}

}  // namespace korvanta::net
