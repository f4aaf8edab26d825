#pragma once
// The lasting sign that no receiver is identified, and the watch for an
// adapter that comes back after it vanished.
namespace korvanta {

struct Program;

// On the status row, in cells the status line never reaches (its last item
// ends by column 38): written while no receiver is known, gone with the next
// full redraw once one is.
inline constexpr int kNoReceiverRow = 5;
inline constexpr int kNoReceiverColumn = 46;
inline constexpr const char* kNoReceiverText = "No receiver - press Enter to retry";

// Writes the line when no receiver is known and the run watches for one
// (--watch-receiver); the cursor is left where it was.
void ShowNoReceiverLine(Program& program);

// How often the wait looks whether the port's device is back.
inline constexpr int kReplugCheckMs = 1000;

// True once the port's path is there again as a new device: seen missing
// since the line was lost, or standing as another entry than the one opened
// (an adapter plugged back in between two looks). Looked at only while the
// line is lost and the run watches for the receiver.
bool LineCameBack(Program& program);

}  // namespace korvanta
