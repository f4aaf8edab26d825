#pragma once
// The main screen: the full panel and the single-line updates.
namespace korvanta {

struct Program;

void DrawPanel(const Program& program);
void ShowFrequencyLine(const Program& program);
void ShowStepLine(const Program& program);
void ShowBandwidthLine(const Program& program);
void ShowVolumeLine(const Program& program);
// The full redraw of a pass: clear, every setting sent when a receiver is
// known, the whole panel drawn.
void RedrawAndResend(Program& program);

}  // namespace korvanta
