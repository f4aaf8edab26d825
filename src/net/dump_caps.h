#pragma once
// The \dump_caps answer: the receiver's capabilities as Hamlib's rigctld
// prints them for a driver, from the panel's own tables.
#include <string>

#include "net/rig_control.h"

namespace korvanta::net {

std::string DumpCapsText(const ReceiverFacts& facts);

}  // namespace korvanta::net
