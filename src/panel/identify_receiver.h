#pragma once
// The identification as the operator sees it.
namespace korvanta {

struct Program;

// Arms the fallback, clears the screen, runs the handshake; the failure
// message otherwise.
void IdentifyReceiver(Program& program);

inline constexpr const char* kNoRadioMessage =
    "Not able to connect to radio.  Check power and data connections.";

}  // namespace korvanta
