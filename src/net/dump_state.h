#pragma once
// The \dump_state answer that declares the RX-320 to a Hamlib client.
#include <string>

namespace korvanta::net {

// Laid out line by line as the Hamlib 4.5.4 dummy rig's: protocol version,
// model, ITU region, receive ranges, transmit ranges, tuning steps,
// filters, RIT/XIT/IF-shift limits, announces, preamp, attenuator, then the
// function, level and parameter masks. A client that asked \chk_vfo first
// reads the key=value lines after them up to "done"; rigctld sends those
// only to such clients, so `with_keys` is whether this one did.
std::string DumpStateText(bool with_keys);

}  // namespace korvanta::net
