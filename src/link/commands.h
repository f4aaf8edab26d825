#pragma once
// Sending the receiver commands over the link.
#include "link/radio_link.h"
#include "link/command_bytes.h"

namespace korvanta {

void SendTuning(RadioLink& link, const TuningWords& words);
void SendFilter(RadioLink& link, const ReceiverSettings& settings);
void SendMode(RadioLink& link, const ReceiverSettings& settings);
void SendVolume(RadioLink& link, const ReceiverSettings& settings);
void SendLineLevel(RadioLink& link, const ReceiverSettings& settings);
void SendAgc(RadioLink& link, const ReceiverSettings& settings);
// W, M, N, V, A, G: 31 bytes. Uses the words of the last computation.
void SendAllSettings(RadioLink& link, const ReceiverSettings& settings, const TuningWords& words);

}  // namespace korvanta
