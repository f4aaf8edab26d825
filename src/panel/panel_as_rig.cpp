/*
 * Answers the network port's reads and takes its sets. A set is stored in held_sets with a mark of
 * the panel at that moment, then CarryOutHeldSets is run, which may carry it out at once or leave
 * it waiting. The reads of settings look at the held set first and at the live settings second, so
 * a program that sets and reads back gets its own value even while the set still waits.
 */
#include "panel/panel_as_rig.h"

#include <cmath>

#include "net/hamlib_errors.h"
#include "panel/held_sets.h"
#include "panel/program.h"
#include "panel/remote_sets.h"
#include "state/tables.h"

namespace korvanta {
namespace {

constexpr double kHzPerMhz = 1e6;
constexpr double kLoudest = 63.0;    // the panel's volume scale, soft to loud
constexpr float kHighestBfo = 2000.0f;

}  // namespace

SettingsMark PanelAsRig::Mark() const { return MarkOf(program_.live, program_.vfos); }

// The kOk means the set was accepted, not that the receiver has it: CarryOutHeldSets returns
// without sending while the panel is away from its command wait or the line is still draining.
int PanelAsRig::Taken() {
  CarryOutHeldSets(program_);
  return net::kOk;
}

std::int64_t PanelAsRig::FrequencyHz() const {
  if (program_.held_sets.frequency_hz) return program_.held_sets.frequency_hz->value;
  // The live frequency is a single in MHz, so 7.1 is kept as about 7.0999999; rounding gives
  // 7100000 Hz where a plain cast would give 7099999.
  return std::llround(static_cast<double>(program_.live.frequency) * kHzPerMhz);
}

int PanelAsRig::SetFrequencyHz(std::int64_t hz) {
  program_.held_sets.HoldFrequency(hz, Mark());
  return Taken();
}

net::Mode PanelAsRig::CurrentMode() const {
  if (program_.held_sets.mode) return program_.held_sets.mode->value.mode;
  const std::string& name = program_.live.mode_name;
  if (name == "USB") return net::Mode::kUsb;
  if (name == "LSB") return net::Mode::kLsb;
  if (name == "CW") return net::Mode::kCw;
  return net::Mode::kAm;
}

int PanelAsRig::PassbandHz() const {
  float filter = program_.live.filter;
  const auto& held = program_.held_sets.mode;
  // A held passband of zero or less names no filter, so the live one answers.
  if (held && held->value.passband_hz > 0) filter = NearestFilter(held->value.passband_hz);
  return static_cast<int>(std::lround(FilterBandwidth(filter)));
}

int PanelAsRig::SetMode(net::Mode mode, int passband_hz) {
  program_.held_sets.HoldMode(HeldMode{mode, passband_hz}, Mark());
  return Taken();
}

net::Vfo PanelAsRig::ActiveVfo() const {
  if (program_.held_sets.vfo) return program_.held_sets.vfo->value;
  return program_.vfos.active == 'B' ? net::Vfo::kB : net::Vfo::kA;
}

int PanelAsRig::SetVfo(net::Vfo vfo) {
  program_.held_sets.HoldVfo(vfo, Mark());
  return Taken();
}

double PanelAsRig::AfLevel() const {
  // Rounded to the volume step it will become: 0.5 gives 31.5, then 32, and answers 32/63, about
  // 0.508.
  if (program_.held_sets.af) return std::round(program_.held_sets.af->value * kLoudest) / kLoudest;
  return static_cast<double>(program_.live.volume) / kLoudest;
}

int PanelAsRig::SetAfLevel(double level) {
  program_.held_sets.HoldAf(level, Mark());
  return Taken();
}

net::Agc PanelAsRig::AgcSpeed() const {
  if (program_.held_sets.agc) return program_.held_sets.agc->value;
  const std::string& name = program_.live.agc_name;
  if (name == "SLOW") return net::Agc::kSlow;
  if (name == "FAST") return net::Agc::kFast;
  return net::Agc::kMedium;
}

int PanelAsRig::SetAgcSpeed(net::Agc agc) {
  program_.held_sets.HoldAgc(agc, Mark());
  return Taken();
}

int PanelAsRig::CwPitchHz() const {
  if (program_.held_sets.cw_pitch) return program_.held_sets.cw_pitch->value;
  return static_cast<int>(std::lround(program_.live.bfo_offset));
}

// The range is checked before holding, so a refused pitch leaves an earlier held one in place; 0
// and 2000 themselves pass.
int PanelAsRig::SetCwPitchHz(int hz) {
  // The BFO entry's range.
  if (hz < 0 || static_cast<float>(hz) > kHighestBfo) return net::kInvalidParameter;
  program_.held_sets.HoldCwPitch(hz, Mark());
  return Taken();
}

std::optional<int> PanelAsRig::RawStrength() const {
  if (!program_.link.ReceiverKnown() || !program_.last_strength) return std::nullopt;
  return static_cast<int>(*program_.last_strength);
}

std::string PanelAsRig::InfoText() const {
  std::string id = program_.link.receiver_id();
  while (!id.empty() && (id.back() == '\r' || id.back() == '\n')) id.pop_back();
  return id;
}

// Every set is taken: one that comes while the operator is busy waits for
// the command wait instead of being refused.
bool PanelAsRig::SetsAllowed() const { return true; }

}  // namespace korvanta
