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
    p.line_tried_identity.clear();
    return false;
  }
  // A device node (or its by-id link) goes with the adapter and comes back
  // with it, made anew: seen missing, or another entry than the one opened
  // (a re-plug quicker than a look). One that is the same entry is a line
  // that failed in place, and is left to the operator's key; so is a new one
  // already tried once.
  const std::string now = p.files.Identity(p.link.path());
  if (now.empty()) {
    p.line_seen_missing = true;
    p.line_tried_identity.clear();
    return false;
  }
  const bool back =
      p.line_seen_missing || (now != p.link.opened_identity() && now != p.line_tried_identity);
  p.line_seen_missing = false;
  if (back) p.line_tried_identity = now;
  return back;
}

}  // namespace korvanta
