#pragma once
#include <string>

namespace korvanta {

struct Program;

// Arms the fallback, clears the screen, sends "?" CR once, looks for more
// than four bytes after each of nine delays; the failure message otherwise.
void IdentifyReceiver(Program& program);

inline constexpr const char* kNoRadioMessage =
    "Not able to connect to radio.  Check power and data connections.";

}  // namespace korvanta
