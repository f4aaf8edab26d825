#pragma once
// The main screen: the full panel and the single-line updates.
namespace korvanta {

struct Program;

void DrawPanel(Program& program);
void ShowFrequencyLine(Program& program);
void ShowStepLine(Program& program);
void ShowBandwidthLine(Program& program);
void ShowVolumeLine(Program& program);

}  // namespace korvanta
