#include "panel/identify_receiver.h"

#include "link/handshake.h"
#include "panel/program.h"

namespace korvanta {

void IdentifyReceiver(Program& program) {
  Console& console = program.console;
  program.fallback_armed = true;
  // The blank screen shows while the receiver is asked (the wait for its
  // answer paints it).
  console.ClearScreen();
  if (QueryIdentification(program.link)) return;
  StartPromptLine(program);
  console.WriteText(kNoRadioMessage, Ending::LineEnd);
  console.Pause(2);
}

}  // namespace korvanta
