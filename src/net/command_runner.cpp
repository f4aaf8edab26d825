#include "net/command_runner.h"

#include "net/level_commands.h"

#include <optional>
#include <string>

#include "net/dump_state.h"
#include "net/receiver_caps.h"
#include "net/value_text.h"

namespace korvanta::net {
namespace {

Answer Values(std::initializer_list<std::string> values) { return Answer{kOk, values}; }
Answer Code(int code) { return Answer{code, {}}; }

int SetFrequency(std::string_view text, RigControl& rig) {
  const std::optional<long long> hz = ParseWholeNumber(text);
  if (!hz || *hz < kLowestHz || *hz > kHighestHz) return kInvalidParameter;
  return WhenAllowed(rig, [&] { return rig.SetFrequencyHz(*hz); });
}

// Passband -1 is "no change" and 0 "the backend's default" (rigctld(1)).
int SetMode(std::string_view mode_text, std::string_view passband_text, RigControl& rig) {
  const std::optional<Mode> mode = ParseMode(mode_text);
  const std::optional<long long> passband = ParseWholeNumber(passband_text);
  if (!mode || !passband || *passband < -1 || *passband > 1'000'000) return kInvalidParameter;
  const int hz = *passband == -1  ? 0
                 : *passband == 0 ? NormalPassbandHz(*mode)
                                  : static_cast<int>(*passband);
  return WhenAllowed(rig, [&] { return rig.SetMode(*mode, hz); });
}

// currVFO names the VFO in use, so setting it changes nothing.
int SetVfo(std::string_view token, RigControl& rig) {
  if (token == "currVFO") return WhenAllowed(rig, [] { return kOk; });
  if (token != "VFOA" && token != "VFOB") return kInvalidParameter;
  const Vfo vfo = token == "VFOA" ? Vfo::kA : Vfo::kB;
  return WhenAllowed(rig, [&] { return rig.SetVfo(vfo); });
}

// get_info is one line, whatever the panel's text holds.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

}  // namespace

Answer RunRequest(const Request& request, RigControl& rig, ClientFacts& facts) {
  if (request.command == nullptr || !request.Complete()) return Code(kNotAvailable);
  const std::vector<std::string>& a = request.arguments;
  switch (request.command->id) {
    case CommandId::kSetFreq: return Code(SetFrequency(a[0], rig));
    case CommandId::kGetFreq: return Values({std::to_string(rig.FrequencyHz())});
    case CommandId::kSetMode: return Code(SetMode(a[0], a[1], rig));
    case CommandId::kGetMode:
      return Values({std::string(ModeName(rig.CurrentMode())), std::to_string(rig.PassbandHz())});
    case CommandId::kSetVfo: return Code(SetVfo(a[0], rig));
    case CommandId::kGetVfo: return Values({std::string(VfoName(rig.ActiveVfo()))});
    case CommandId::kSetLevel: return Code(SetLevel(a[0], a[1], rig));
    case CommandId::kGetLevel: return GetLevel(a[0], rig);
    // A receiver has no split: split off, "transmitting" on the VFO in use.
    case CommandId::kGetSplitVfo: return Values({"0", std::string(VfoName(rig.ActiveVfo()))});
    case CommandId::kGetInfo: return Values({OneLine(rig.InfoText())});
    // Always on: a client that reads "off" refuses every command after it.
    case CommandId::kGetPowerstat: return Values({"1"});
    case CommandId::kGetLockMode: return Values({"0"});
    case CommandId::kChkVfo:
      facts.asked_chk_vfo = true;
      return Values({"0"});  // no VFO argument in front of commands
    case CommandId::kDumpState: return Values({DumpStateText(facts.asked_chk_vfo)});
    case CommandId::kQuit: return Code(kOk);
    case CommandId::kNotServed: break;
  }
  return Code(kNotAvailable);
}

}  // namespace korvanta::net
