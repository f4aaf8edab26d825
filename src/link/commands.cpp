/*
 * Builds a command's text and passes it to the link, whose SendLine adds the closing carriage
 * return.
 */
#include "link/commands.h"

namespace korvanta {

void SendTuning(RadioLink& link, const TuningWords& words) { link.SendLine(TuningCommand(words)); }

void SendFilter(RadioLink& link, const ReceiverSettings& s) { link.SendLine(FilterCommand(s)); }

void SendMode(RadioLink& link, const ReceiverSettings& s) { link.SendLine(ModeCommand(s)); }

void SendVolume(RadioLink& link, const ReceiverSettings& s) { link.SendLine(VolumeCommand(s)); }

void SendLineLevel(RadioLink& link, const ReceiverSettings& s) { link.SendLine(LineLevelCommand(s)); }

void SendAgc(RadioLink& link, const ReceiverSettings& s) { link.SendLine(AgcCommand(s)); }

// The words must already match the filter and mode, which shift the tuning. A value outside the
// byte range throws while its own command is built, after the earlier ones were sent.
void SendAllSettings(RadioLink& link, const ReceiverSettings& s, const TuningWords& words) {
  SendFilter(link, s);
  SendMode(link, s);
  SendTuning(link, words);
  SendVolume(link, s);
  SendLineLevel(link, s);
  SendAgc(link, s);
}

}  // namespace korvanta
