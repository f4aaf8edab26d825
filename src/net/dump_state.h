#pragma once
// The \dump_state answer that declares the RX-320 to a Hamlib client.
#include <string>

#include "net/rig_control.h"

namespace korvanta::net {

// Laid out line by line as Hamlib 4.5's rigctld lays out its own driver
// for this receiver: protocol version, model, ITU region, receive ranges,
// transmit ranges, tuning steps, filters, RIT/XIT/IF-shift limits,
// announces, preamp, attenuator, the function, level and parameter masks,
// then the key=value lines up to "done", on every dump. The panel's own
// filters, steps and AGC speeds are declared where it has more.
std::string DumpStateText(const ReceiverFacts& facts);

}  // namespace korvanta::net
