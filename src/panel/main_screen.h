#pragma once
// The main screen: the full panel and the single-line updates.
namespace korvanta {

struct Program;

void DrawPanel(const Program& program);
void ShowFrequencyLine(const Program& program);
void ShowStepLine(const Program& program);
void ShowBandwidthLine(const Program& program);
void ShowVolumeLine(const Program& program);

}  // namespace korvanta
