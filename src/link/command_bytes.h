#pragma once
// The tuning computation and the receiver commands.
#include <string>

#include "base/frequency_correction.h"
#include "state/receiver_settings.h"

namespace korvanta {

struct TuningWords {
  float coarse = 0;
  float fine = 0;
  float bfo = 0;
};

// Snaps the live frequency to the step grid, stores the live settings into
// the active VFO, computes the three words; the BFO word goes into the live
// settings. A zero step raises division by zero (error 11); a value that
// overflows a single when stored raises overflow (error 6). A correction
// moves only the frequency the words tune (the snapped frequency stays the
// dial's); none leaves the computation exactly as without it.
TuningWords ComputeTuningWords(LiveSettings& live, VfoBank& vfos,
                               const FrequencyCorrection& correction = {});

// A real made into a command byte: WholeNumber, then 0-255 or error 5.
unsigned char CommandByte(double value);

// Whether a speaker volume or line level can be sent: its byte, 63 less the
// value, rounded, is 0-255. Fractions near the ends can be (-0.5, 63.5).
bool LevelFitsCommand(float value);

// Command texts: letter, data bytes, one carriage return (SendLine adds the
// second).
std::string TuningCommand(const TuningWords& words);
std::string FilterCommand(const ReceiverSettings& s);
std::string ModeCommand(const ReceiverSettings& s);
std::string VolumeCommand(const ReceiverSettings& s);
std::string LineLevelCommand(const ReceiverSettings& s);
std::string AgcCommand(const ReceiverSettings& s);

}  // namespace korvanta
