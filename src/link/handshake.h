#pragma once
// The identification handshake on the line.
#include "link/radio_link.h"

namespace korvanta {

// Reopens a channel that failed, sends "?" CR once and looks for more than
// four bytes after each of nine reply delays. True when the receiver
// answered; its identification is then kept in the link.
bool QueryIdentification(RadioLink& link);

}  // namespace korvanta
