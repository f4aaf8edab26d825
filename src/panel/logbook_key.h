#pragma once
// The W key, with a logbook given (--logbook): one reception noted, filled
// from the receiver as the key is pressed, with the operator's report and
// remarks asked on the prompt row. W is no command of the panel's own, in
// any of its states, so without a logbook it stays an unassigned key.
#include <string_view>

namespace korvanta {

struct Program;

// The key text is the logbook's key and a logbook is open.
bool IsLogbookKey(const Program& program, std::string_view key);

// Notes the reception, asks "SINPO or SIO" (five or three figures 1-5, or
// empty; asked again otherwise) and "Remarks", appends the line and tells
// it on the prompt row. A failed write is told and ends the logbook.
void LogReception(Program& program);

}  // namespace korvanta
