#pragma once
// The memory commands.
namespace korvanta {

struct Program;

void AddMemory(Program& program);        // Ins
void DeleteMemory(Program& program);     // Del
void GetMemory(Program& program);        // G
void BrowseMemory(Program& program, int direction);  // PgUp +1, PgDn -1
void TuneToMemory(Program& program);     // the Memory choice of Tune

}  // namespace korvanta
