#pragma once
// Other programs' sets carried out on the panel, each as the key or prompt
// that does the same (the same rules, the same commands on the wire, the
// changed line rewritten): only while the panel waits for a command key, and
// only once the line has drained, so that the line never holds more than
// the latest value of each setting.
#include <cstdint>
#include <optional>

namespace korvanta {

struct Program;

// Carries out every held set that may go now; does nothing while the panel
// is busy, the line is still sending or nothing is held.
void CarryOutHeldSets(Program& program);
// Milliseconds until held sets may go out; -1 while nothing is held or the
// panel is busy (its command wait carries them out when it comes back).
std::int64_t MsUntilHeldSetsDue(Program& program);

// The last reading while it was measured under the set-up on the receiver
// now (every setting command sent before its query); nothing without a
// receiver or a reading.
std::optional<float> ReadingOfTheSetUpNow(const Program& program);

// How long the poll after a stepping program's reading waits for its next
// set: less than the query's own time on the line (three bytes at 1200
// bit/s), so waiting never costs more than the stale poll it saves.
inline constexpr std::int64_t kNextSetWaitMs = 20;
// A program whose read waited for the first reading after its set has just
// been given it: it is likely stepping (set, read, set), and a poll sent now
// would be answered under the set-up its next set ends. When that is so,
// waits up to kNextSetWaitMs for the set, which then goes out with the query
// that counts; a key, or a set carried out, ends the wait at once.
void AwaitSteppingProgramsSet(Program& program);

}  // namespace korvanta
