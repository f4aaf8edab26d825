/*
 * Answers the network port from the panel's state and turns its sets into held sets. Each setter
 * stores the value with a mark of the panel as it stands, then tries at once to carry out what is
 * held; what cannot go yet is tried again through RunDue. Getters look at the held slot first and
 * at the live settings after it, so a program reads back what it has just set. Strength is the
 * exception: it is withheld while a held set would change what is measured.
 */
#include "panel/remote/panel_as_rig.h"

#include <algorithm>
#include <cmath>

#include "base/run_time_error.h"
#include "link/strength_poll.h"
#include "desk/s_units.h"
#include "net/hamlib_errors.h"
#include "net/strength_scale.h"
#include "panel/remote/held_sets.h"
#include "panel/program.h"
#include "panel/remote/port_names.h"
#include "panel/remote/carry_out.h"
#include "state/frequency_hz.h"
#include "state/receiver_limits.h"
#include "state/tables.h"

namespace korvanta {
namespace {

constexpr double kLoudestLevel = static_cast<double>(kLoudest);  // AF 1.0

net::ReceiverFacts FactsFromTables() {
  net::ReceiverFacts facts;
  for (const float width : kFilterTable) facts.filter_widths_hz.push_back(static_cast<int>(width));
  for (const std::int64_t step : kTuningStepsHz) facts.tuning_steps_hz.push_back(static_cast<int>(step));
  // The table follows the order of the step cycle, while the facts list the steps from smallest to
  // largest.
  std::sort(facts.tuning_steps_hz.begin(), facts.tuning_steps_hz.end());
  facts.lowest_hz = kLowestHz;
  facts.highest_hz = kHighestHz;
  facts.highest_bfo_hz = static_cast<int>(kHighestBfoHz);
  facts.loudest = static_cast<int>(kLoudest);
  for (const net::Mode mode : {net::Mode::kAm, net::Mode::kUsb, net::Mode::kLsb, net::Mode::kCw}) {
    // Indexed by the mode's own value, so the order of the loop does not matter.
    facts.normal_passband_hz[static_cast<std::size_t>(mode)] = NormalPassbandHz(PanelMode(mode)->name);
  }
  return facts;
}

// The bandwidth of a set-up's filter; a record never filled, or one whose
// filter number is out of the table, reads 0.
int PassbandOf(float filter) {
  try {
    return static_cast<int>(std::lround(FilterBandwidth(filter)));
  } catch (const RunTimeError&) {
    return 0;
  }
}

}  // namespace

PanelAsRig::PanelAsRig(Program& program) : program_(program), facts_(FactsFromTables()) {}

SettingsMark PanelAsRig::Mark() const { return MarkOf(program_.live, program_.vfos); }

// The answer is kOk whether the set went out now or still waits; a program learns nothing here of
// how carrying it out went.
int PanelAsRig::AnswerHeldSet() {
  CarryOutHeldSets(program_);
  return net::kOk;
}

int PanelAsRig::SetFrequencyHz(std::int64_t hz) {
  program_.remote.held.HoldFrequency(hz, Mark());
  return AnswerHeldSet();
}

int PanelAsRig::SetMode(net::Mode mode, int passband_hz) {
  program_.remote.held.HoldMode(HeldMode{mode, passband_hz}, Mark());
  return AnswerHeldSet();
}

net::Vfo PanelAsRig::ActiveVfo() const {
  if (program_.remote.held.vfo) return program_.remote.held.vfo->value;
  return program_.vfos.active == 'B' ? net::Vfo::kB : net::Vfo::kA;
}

net::VfoReading PanelAsRig::ReadVfo(net::Vfo vfo) const {
  const char letter = vfo == net::Vfo::kB ? 'B' : 'A';
  // The active VFO is read from the live settings and not from its record in the bank; only the
  // other one is read from there.
  const ReceiverSettings& settings = letter == program_.vfos.active ? program_.live
                                     : letter == 'A'                ? program_.vfos.a
                                                                    : program_.vfos.b;
  net::VfoReading reading{FrequencyHz(settings), PortMode(settings), PassbandOf(settings.filter)};
  // Held values belong to the VFO that ActiveVfo names, since HoldVfo moves earlier ones into a
  // stage. While a switch from A to B waits, B's record is overlaid with them and A reads as the
  // live settings stand.
  if (vfo != ActiveVfo()) return reading;
  // The VFO in use as the program sees it: what it set counts as done.
  const HeldSets& held = program_.remote.held;
  if (held.frequency_hz) reading.frequency_hz = held.frequency_hz->value;
  if (held.mode) {
    reading.mode = held.mode->value.mode;
    if (held.mode->value.passband_hz > 0) {
      // Reads back the width of the nearest filter, not the width asked for; a passband of 0
      // leaves the present filter's width in the reading.
      reading.passband_hz = PassbandOf(static_cast<float>(NearestFilterNumber(held.mode->value.passband_hz)));
    }
  }
  return reading;
}

int PanelAsRig::SetVfo(net::Vfo vfo) {
  program_.remote.held.HoldVfo(vfo, Mark());
  return AnswerHeldSet();
}

double PanelAsRig::AfLevel() const {
  // Rounded to a whole volume step, so that the reading is a level the panel can have: if kLoudest
  // were 10, a held 0.34 would read as 0.3.
  if (program_.remote.held.af) return std::round(program_.remote.held.af->value * kLoudestLevel) / kLoudestLevel;
  return static_cast<double>(program_.live.volume) / kLoudestLevel;
}

int PanelAsRig::SetAfLevel(double level) {
  program_.remote.held.HoldAf(level, Mark());
  return AnswerHeldSet();
}

bool PanelAsRig::SpeakerMuted() const {
  if (program_.remote.held.speaker_mute) return program_.remote.held.speaker_mute->value;
  // Zero volume alone is not a mute: a volume must also be stored for the active VFO, in entry 0
  // for A and 1 for B.
  return program_.live.volume == 0.0f && program_.muted_volume[program_.vfos.active == 'A' ? 0 : 1] != 0.0f;
}

int PanelAsRig::SetSpeakerMute(bool on) {
  program_.remote.held.HoldSpeakerMute(on, Mark());
  return AnswerHeldSet();
}

net::Agc PanelAsRig::AgcSpeed() const {
  if (program_.remote.held.agc) return program_.remote.held.agc->value;
  return PortAgc(program_.live);
}

int PanelAsRig::SetAgcSpeed(net::Agc agc) {
  program_.remote.held.HoldAgc(agc, Mark());
  return AnswerHeldSet();
}

int PanelAsRig::CwPitchHz() const {
  if (program_.remote.held.cw_pitch) return program_.remote.held.cw_pitch->value;
  return static_cast<int>(std::lround(program_.live.bfo_offset));
}

int PanelAsRig::SetCwPitchHz(int hz) {
  // The BFO entry's range.
  if (hz < 0 || static_cast<float>(hz) > kHighestBfoHz) return net::kInvalidParameter;
  program_.remote.held.HoldCwPitch(hz, Mark());
  return AnswerHeldSet();
}

std::optional<float> PanelAsRig::CurrentStrength() const {
  // A reading from before the last setting command sent, or with a change
  // of what the receiver measures still held, is the old set-up's.
  if (program_.remote.held.ChangesSetUp()) return std::nullopt;
  return ReadingOfTheSetUpNow(program_);
}

std::optional<int> PanelAsRig::RawStrength() const {
  const std::optional<float> value = CurrentStrength();
  if (!value) return std::nullopt;
  // The cast cuts the fraction off and does not round.
  return static_cast<int>(*value);
}

std::optional<double> PanelAsRig::StrengthDb() const {
  const std::optional<float> value = CurrentStrength();
  if (!value) return std::nullopt;
  // On the scale where S9 (-73 dBm) is 54 dB, as the network's STRENGTH
  // counts; with the built-in table it rounds as the signal line's dB does.
  const double dbm = program_.desk.strength_scale.Dbm(*value, FrequencyHz(program_.live));
  return dbm - kS9Dbm + net::kS9Db;
}

std::string PanelAsRig::InfoText() const {
  std::string id = program_.link.receiver_id();
  while (!id.empty() && (id.back() == '\r' || id.back() == '\n')) id.pop_back();
  return id;
}

std::uint64_t PanelAsRig::SetsTaken() const { return program_.remote.held.last_ticket(); }

bool PanelAsRig::StrengthFreshFor(std::uint64_t mark) const {
  // With no receiver known the answer is true, so that nobody is kept waiting for a reading.
  if (!program_.link.ReceiverKnown()) return true;
  RemoteSide& remote = program_.remote;
  // Both parts are needed: the poll must have come after the sets up to `mark` were settled, and
  // its reading must still belong to the set-up now. With mark 5, a poll that was fresh through 4
  // is not enough.
  const bool fresh = remote.strength_fresh_through >= mark && CurrentStrength().has_value();
  if (!fresh) remote.read_waits_for_fresh = true;
  return fresh;
}

std::int64_t PanelAsRig::MsUntilDue() { return MsUntilHeldSetsDue(program_); }

void PanelAsRig::RunDue() { CarryOutHeldSets(program_); }

}  // namespace korvanta
