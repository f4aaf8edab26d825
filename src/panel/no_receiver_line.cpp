#include "panel/no_receiver_line.h"

#include "panel/program.h"

namespace korvanta {

void ShowNoReceiverLine(Program& p) {
  if (!p.watch_receiver || p.link.ReceiverKnown()) return;
  Console& c = p.console;
  const int row = c.screen().Row();
  const int column = c.screen().Column();
  c.PlaceCursor(kNoReceiverRow, kNoReceiverColumn);
  c.WriteText(kNoReceiverText, Ending::None);
  c.PlaceCursor(row, column);
}

bool LineCameBack(Program& p) {
  if (!p.link.ChannelFailed()) {
    p.line_seen_missing = false;
    return false;
  }
  // A device node (or its by-id link) goes with the adapter and comes back
  // with it; one that never went is a line that failed in place, and is left
  // to the operator's key.
  const bool present = p.files.Exists(p.link.path());
  if (!present) {
    p.line_seen_missing = true;
    return false;
  }
  const bool back = p.line_seen_missing;
  p.line_seen_missing = false;
  return back;
}

}  // namespace korvanta
