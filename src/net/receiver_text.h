#pragma once
// Pieces of the texts that describe the receiver (get_modes, dump_caps,
// get_rig_info), in the forms Hamlib's rigctld writes them.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/rig_control.h"

namespace korvanta::net {

// The modes in Hamlib's bit order, blank separated: "AM CW USB LSB".
std::string ModeListText();

// A width or step as Hamlib prints one: "300.0 Hz", "2.4000 kHz".
std::string HzText(int hz);

// The panel's filter nearest below / above `hz` in width; 0 when none.
int NarrowerFilterHz(const ReceiverFacts& facts, int hz);
int WiderFilterHz(const ReceiverFacts& facts, int hz);

// One line a mode: "\tAM\tNormal: 8.0000 kHz,\tNarrow: 6.0000 kHz,\tWide: 0.0 Hz".
std::string BandwidthLines(const ReceiverFacts& facts);

// zlib's CRC-32, which get_rig_info ends with over the lines before it.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace korvanta::net
