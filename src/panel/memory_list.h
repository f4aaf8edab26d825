#pragma once
// The memory list and the MEMORIES line.
namespace korvanta {

struct Program;

// The list in two columns of 15; false when the bank is empty (after its
// message).
bool ShowMemoryList(Program& program);
// Row 14: the MEMORIES line for memory m.
void DrawMemoriesLine(const Program& program, int m);

}  // namespace korvanta
