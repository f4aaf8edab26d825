#pragma once
// The network port's modes and AGC speeds and the panel's table rows: one
// table each, read both ways.
#include "net/rig_control.h"
#include "state/receiver_settings.h"
#include "state/tables.h"

namespace korvanta {

const ModeRow* PanelMode(net::Mode mode);
// A set-up's mode as the port names it; a mode name that is none of the
// four (a record never filled) reads as AM.
net::Mode PortMode(const ReceiverSettings& settings);

const AgcRow* PanelAgc(net::Agc agc);
// An AGC name that is none of the three reads as MEDIUM.
net::Agc PortAgc(const ReceiverSettings& settings);

}  // namespace korvanta
