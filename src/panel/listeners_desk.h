#pragma once
// The listener's desk on the panel: the station strip drawn and kept up, the
// signal log written, the start-up message told (listeners_desk_state.h
// holds what the run was given).
#include <cstdint>
#include <string>

#include "panel/listeners_desk_state.h"

namespace korvanta {

struct Program;

// The strip after a full panel, and again whenever the frequency, the mode
// or the UTC minute has changed since it was drawn, or the schedule's file
// was read again (which is told on the prompt row).
void DrawStationStrip(Program& program);
void UpdateStationStrip(Program& program);
// Blanks the strip before a command may take the screen.
void HideStationStrip(Program& program);
// The start-up message, once.
void TellDeskStartMessage(Program& program);

// One poll's reading for the signal log; a failed write is told once on the
// prompt row and ends the logging.
void LogSignalReading(Program& program, float value, float shown_db);
// The last, unfinished interval, at the end of the run.
void FinishSignalLog(Program& program);

// Says something on the prompt row for two seconds (a key cuts it short),
// as the panel's own messages do.
void TellOnPromptRow(Program& program, const std::string& message);

// The set-up on the receiver now, as a reading is attributed to it.
LogSetup SetUpNow(const Program& program);

// The dial frequency in Hz, as the network port gives it.
std::int64_t DialHz(const Program& program);

}  // namespace korvanta
