#pragma once
// Who is on the network port, on the panel, when the operator asks for it
// (--show-clients): one row a client on rows 20-23 (the station strip's
// rows, so only while no schedule is shown there) and a summary on row 24,
// which the panel leaves free. Redrawn only when what it shows changes.
namespace korvanta {

struct Program;

void DrawClientsView(Program& program);
void UpdateClientsView(Program& program);
// Blanks it before a command may take the screen.
void HideClientsView(Program& program);

}  // namespace korvanta
