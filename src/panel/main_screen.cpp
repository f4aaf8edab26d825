/*
 * Paints the main panel at fixed rows and, on a full redraw, resends the settings to the receiver.
 * Each of the four setting lines has one writer shared by two uses: DrawPanel leaves the line open
 * so that Hint can add its key, and the Show functions rewrite the line alone.
 */
#include "panel/main_screen.h"

#include <string>

#include "base/number_text.h"
#include "link/commands.h"
#include "panel/listeners_desk.h"
#include "panel/memory_commands.h"
#include "panel/memory_list.h"
#include "panel/program.h"
#include "panel/remote/clients_view.h"
#include "state/receiver_settings.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// The frequency line is 21 characters long, so it ends short of the hints and can be rewritten
// without touching them.
constexpr int kHintColumn = kPanelColumn + 25;

void FrequencyLine(const Program& program, Ending ending) {
  Console& c = program.console;
  c.PlaceCursor(kPanelRow, kPanelColumn);
  c.WritePicture("F)requency = ##.#####", program.live.frequency, ending);
}

void StepLine(const Program& program, Ending ending) {
  Console& c = program.console;
  c.PlaceCursor(kPanelRow + 1, kPanelColumn);
  c.WriteText("S)tepsize  =  ", Ending::None);
  c.WriteNumber(program.live.step, Ending::None);
  // The blanks wipe what a longer number left behind when the line is rewritten in place: 5
  // written over 1000 leaves three old digits.
  c.WriteText("   ", ending);
}

void BandwidthLine(const Program& program, Ending ending) {
  Console& c = program.console;
  c.PlaceCursor(kPanelRow + 2, kPanelColumn);
  c.WriteText("B)andwidth = ", Ending::None);
  c.WriteNumber(FilterBandwidth(program.live.filter), Ending::None);
  c.WriteText("   ", ending);
}

void VolumeLine(const Program& program, Ending ending) {
  Console& c = program.console;
  c.PlaceCursor(kPanelRow + 3, kPanelColumn);
  c.WriteText("V)olume    = ", Ending::None);
  c.WriteNumber(program.live.volume, ending);
}

// Continues on the cursor's row, so the line before it must have been written with Ending::None.
void Hint(const Program& program, const char* text) {
  program.console.MoveToColumn(kHintColumn);
  program.console.WriteText(text, Ending::LineEnd);
}

void TextAt(const Program& program, int row, int column, const std::string& text) {
  program.console.PlaceCursor(row, column);
  program.console.WriteText(text, Ending::LineEnd);
}

}  // namespace

// Neither clears the screen nor talks to the receiver, so the error handler can call it after a
// link failure.
void DrawPanel(const Program& program) {
  const bool a_active = program.vfos.active == 'A';
  TextAt(program, 2, 2,
         "Ten-Tec RX-320 PC Radio (ROM" + NumberTextDouble(program.link.RomVersion()) + ")");
  TextAt(program, 3, 2, "KORVANTA (Ver. 1.11)");
  FrequencyLine(program, Ending::None);
  Hint(program, "Up/Down arrows");
  StepLine(program, Ending::None);
  Hint(program, "Right arrow");
  BandwidthLine(program, Ending::None);
  Hint(program, "Left arrow");
  VolumeLine(program, Ending::None);
  Hint(program, "Home/End  Esc to MUTE");
  // Memories are numbered from 1 and count is one past the last, so a count of 1 means there are
  // none.
  if (program.memories.count > 1) DrawMemoriesLine(program, program.memories.pointer);
  TextAt(program, kPanelRow + 6, kPanelColumn + 9, " Del  Ins");
  // Names the VFO that Tab would go to, so B while A is active; the copy line below runs from the
  // active VFO to the other.
  TextAt(program, kPanelRow + 8, kPanelColumn,
         std::string("Tab   Switch to VFO ") + (a_active ? "B" : "A"));
  TextAt(program, kPanelRow + 9, kPanelColumn,
         std::string("=     Copy VFO  ") + (a_active ? "A-->B" : "B-->A"));
  TextAt(program, kPanelRow + 8, kHintColumn, "M)ode  C)W Pitch   A)GC");
  TextAt(program, kPanelRow + 9, kHintColumn, "T)une  L)inelevel  Q)uit");
}

void ShowFrequencyLine(const Program& program) { FrequencyLine(program, Ending::LineEnd); }

void ShowStepLine(const Program& program) { StepLine(program, Ending::LineEnd); }

void ShowBandwidthLine(const Program& program) { BandwidthLine(program, Ending::LineEnd); }

void ShowVolumeLine(const Program& program) { VolumeLine(program, Ending::LineEnd); }

void RedrawAndResend(Program& p) {
  p.console.ClearScreen();
  // Without a known receiver only the screen is redrawn. After a link failure LinkFallback clears
  // the receiver's id, so the next redraw sends nothing and the panel can still come up.
  if (p.link.ReceiverKnown()) {
    const TuningWords words = ComputeTuningWords(p.live, p.vfos, p.desk.correction);
    SendAllSettings(p.link, p.live, words);
  }
  DrawPanel(p);
  // Drawn outright, not through UpdateStationStrip: the clear has wiped the strip, yet after a
  // failed poll strip_shown may still be true and the update would find nothing to do.
  DrawStationStrip(p);
  DrawClientsView(p);
}

}  // namespace korvanta
