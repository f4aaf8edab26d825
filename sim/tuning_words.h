#pragma once
// The three words of the "N" command as the receiver reads them. The
// synthesizer moves in steps of 2.5 kHz counted from a base of 18000, with a
// fine word of 13650 units a step below that; the BFO word carries the
// sideband correction at 2.73 words a hertz over a base of 8000 Hz.
#include <optional>
#include <string_view>

#include "receiver_tables.h"

namespace korvanta::sim {

struct ReceivedWords {
  int coarse = 0;
  int fine = 0;
  int bfo = 0;
};

// The words from the six data bytes (coarse, fine, BFO), each high byte
// first. `bytes` holds at least six.
ReceivedWords WordsOfBytes(std::string_view bytes);

// The frequency the coarse and fine words tune the synthesizer to.
double SynthesizerHz(const ReceivedWords& words);

// The correction (filter centre plus BFO offset) that the BFO word carries.
double BfoCorrectionHz(const ReceivedWords& words);

// The dial frequency the panel shows for these words: the synthesizer with
// the receiver's fixed -1250 Hz, the mode's dial offset and the sideband
// correction taken back out. Without a mode neither of the last two applies.
double DialHz(const ReceivedWords& words, const std::optional<ReceiverMode>& mode);

}  // namespace korvanta::sim
