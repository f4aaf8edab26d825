#pragma once
// Other programs' sets carried out on the panel, each as the key or prompt
// that does the same (the same rules, the same commands on the wire, the
// changed line rewritten): only while the panel waits for a command key, and
// only once the line has drained, so that the line never holds more than
// the latest value of each setting.
#include <cstdint>

namespace korvanta {

struct Program;

// Carries out every held set that may go now; does nothing while the panel
// is busy, the line is still sending or nothing is held.
void CarryOutHeldSets(Program& program);
// Milliseconds until held sets may go out; -1 while nothing is held or the
// panel is busy (its command wait carries them out when it comes back).
std::int64_t MsUntilHeldSetsDue(Program& program);

}  // namespace korvanta
