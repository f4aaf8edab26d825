#pragma once
// The memory commands and their screens.
namespace korvanta {

struct Program;

void AddMemory(Program& program);        // Ins
void DeleteMemory(Program& program);     // Del
void GetMemory(Program& program);        // G
void BrowseMemory(Program& program, int direction);  // PgUp +1, PgDn -1
void TuneToMemory(Program& program);     // the Memory choice of Tune
// The list in two columns of 15; false when the bank is empty (after its
// message).
bool ShowMemoryList(Program& program);
// Row 14: the MEMORIES line for memory m.
void DrawMemoriesLine(Program& program, int m);

}  // namespace korvanta
