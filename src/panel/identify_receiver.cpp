#include "panel/identify_receiver.h"

#include "link/handshake.h"
#include "panel/program.h"

namespace korvanta {

void IdentifyReceiver(Program& program) {
  Console& console = program.console;
  program.link.ArmFallback();
  // The blank screen shows while the receiver is asked (the wait for its
  // answer paints it).
  console.ClearScreen();
  if (QueryIdentification(program.link)) return;
  ClearPromptLine(program);
  console.PlaceCursor(kPromptRow, kPromptColumn);
  console.WriteText(kNoRadioMessage, Ending::LineEnd);
  console.Pause(2);
}

}  // namespace korvanta
