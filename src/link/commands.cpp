#include "link/commands.h"

namespace korvanta {

namespace {

// A command that changes what the receiver measures: readings asked for
// before it belong to the set-up before it.
void SendSetupLine(RadioLink& link, const std::string& line) {
  link.SetupSent();
  link.SendLine(line);
}

}  // namespace

void SendTuning(RadioLink& link, const TuningWords& words) { SendSetupLine(link, TuningCommand(words)); }

void SendFilter(RadioLink& link, const ReceiverSettings& s) { SendSetupLine(link, FilterCommand(s)); }

void SendMode(RadioLink& link, const ReceiverSettings& s) { SendSetupLine(link, ModeCommand(s)); }

void SendVolume(RadioLink& link, const ReceiverSettings& s) { link.SendLine(VolumeCommand(s)); }

void SendLineLevel(RadioLink& link, const ReceiverSettings& s) { link.SendLine(LineLevelCommand(s)); }

void SendAgc(RadioLink& link, const ReceiverSettings& s) { SendSetupLine(link, AgcCommand(s)); }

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
