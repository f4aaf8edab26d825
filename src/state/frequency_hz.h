#pragma once
// A set-up's frequency in whole Hz, both ways: as another program sets it
// (exactly, kept beside the MHz value) and as it reads it.
#include <cstdint>
#include <optional>

#include "state/receiver_settings.h"

namespace korvanta {

// The panel's MHz value for a whole-Hz frequency (the nearest single).
float PanelFrequency(std::int64_t hz);

// The whole Hz a panel frequency stands for. The keys put it on a step
// grid of 10 Hz or more, but a single near 30 MHz is only good to about
// 2 Hz and the grid's product is off by up to two units in its last place
// (14.05 MHz on the 5 kHz grid is 14.04999924): the whole 10 Hz within two
// units is taken, else the nearest Hz.
std::int64_t WholeHz(float frequency);

// A program's set: the frequency becomes the panel's value for it and the
// Hz are kept exactly.
void SetExactFrequency(ReceiverSettings& settings, std::int64_t hz);

// The Hz a program set, while the frequency is still the one it set.
std::optional<std::int64_t> ExactHz(const ReceiverSettings& settings);

// A stored frequency off its step grid (a program's set kept in a memory or
// a VFO, or a hand-edited file) is tuned as stored, as the frequency line
// shows it, instead of being put on the grid: it is kept exactly, until a
// key or a prompt changes it. One on its grid is left to the keys' rules.
void KeepStoredFrequency(ReceiverSettings& settings);

// What a program reads: the Hz it set, else the Hz the panel's value
// stands for.
std::int64_t FrequencyHz(const ReceiverSettings& settings);

}  // namespace korvanta
