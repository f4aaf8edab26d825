// Frequency, mode, VFO and split: what a VFO holds, read from either VFO,
// set on the one in use.
#include "net/vfo_commands.h"

#include <optional>
#include <string>

#include "net/command_runner.h"
#include "net/receiver_caps.h"
#include "net/value_text.h"

namespace korvanta::net {
namespace {

Answer Code(int code) { return Answer{code, {}}; }

// A VFO's reading, or nothing for a VFO the panel does not have.
std::optional<VfoReading> Reading(const Request& request, const RigControl& rig) {
  const std::optional<Vfo> vfo = TargetVfo(request, rig);
  if (!vfo) return std::nullopt;
  return rig.ReadVfo(*vfo);
}

}  // namespace

std::optional<Vfo> TargetVfo(const Request& request, const RigControl& rig) {
  if (request.vfo.empty()) return rig.ActiveVfo();
  return VfoFromToken(request.vfo, rig.ActiveVfo());
}

bool NamesVfoInUse(const Request& request, const RigControl& rig) {
  const std::optional<Vfo> vfo = TargetVfo(request, rig);
  return vfo && *vfo == rig.ActiveVfo();
}

Answer SetFreq(const Request& request, RigControl& rig) {
  const std::optional<long long> hz = ParseWholeNumber(request.arguments[0]);
  if (!hz || *hz < rig.Facts().lowest_hz || *hz > rig.Facts().highest_hz || !NamesVfoInUse(request, rig)) {
    return Code(kInvalidParameter);
  }
  return Code(rig.SetFrequencyHz(*hz));
}

Answer GetFreq(const Request& request, RigControl& rig) {
  const std::optional<VfoReading> reading = Reading(request, rig);
  if (!reading) return Code(kInvalidParameter);
  return Answer{kOk, {std::to_string(reading->frequency_hz)}};
}

// Passband -1 is "no change" and 0 "the backend's default" (rigctld(1)).
Answer SetMode(const Request& request, RigControl& rig) {
  const std::optional<Mode> mode = ParseMode(request.arguments[0]);
  const std::optional<long long> passband = ParseWholeNumber(request.arguments[1]);
  if (!mode || !passband || *passband < -1 || *passband > 1'000'000 ||
      !NamesVfoInUse(request, rig)) {
    return Code(kInvalidParameter);
  }
  const int hz = *passband == -1  ? 0
                 : *passband == 0 ? NormalPassbandHz(rig.Facts(), *mode)
                                  : static_cast<int>(*passband);
  return Code(rig.SetMode(*mode, hz));
}

Answer GetMode(const Request& request, RigControl& rig) {
  const std::optional<VfoReading> reading = Reading(request, rig);
  if (!reading) return Code(kInvalidParameter);
  return Answer{kOk, {std::string(ModeName(reading->mode)), std::to_string(reading->passband_hz)}};
}

// A VFO named that is the one in use changes nothing, nor does currVFO;
// the other VFO is taken as Tab takes it.
Answer SetVfo(const Request& request, RigControl& rig) {
  const std::string& token = request.arguments[0];
  const std::optional<Vfo> vfo = VfoFromToken(token, rig.ActiveVfo());
  if (!vfo) return Code(kInvalidParameter);
  if (*vfo == rig.ActiveVfo()) return Code(kOk);
  return Code(rig.SetVfo(*vfo));
}

Answer GetVfo(const Request&, RigControl& rig) {
  return Answer{kOk, {std::string(VfoName(rig.ActiveVfo()))}};
}

// A receiver has no split: split off, "transmitting" on the VFO in use.
Answer GetSplitVfo(const Request&, RigControl& rig) {
  return Answer{kOk, {"0", std::string(VfoName(rig.ActiveVfo()))}};
}

Answer GetVfoInfo(const Request& request, RigControl& rig) {
  const std::optional<VfoReading> reading = Reading(request, rig);
  if (!reading) return Code(kInvalidParameter);
  return Answer{kOk,
                {std::to_string(reading->frequency_hz), std::string(ModeName(reading->mode)),
                 std::to_string(reading->passband_hz), "0", "0"}};
}

Answer GetVfoList(const Request&, RigControl&) { return Answer{kOk, {"VFOA VFOB"}}; }

}  // namespace korvanta::net
