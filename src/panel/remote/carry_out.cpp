#include "panel/remote/carry_out.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "base/run_time_error.h"
#include "link/commands.h"
#include "panel/remote/held_sets.h"
#include "panel/main_screen.h"
#include "panel/remote/port_names.h"
#include "panel/program.h"
#include "seams/terminal.h"
#include "state/frequency_hz.h"
#include "state/receiver_limits.h"
#include "state/tables.h"

namespace korvanta {
namespace {

constexpr double kLoudestLevel = static_cast<double>(kLoudest);  // AF 1.0

void TuneTo(Program& p, std::int64_t hz) {
  // Exactly the frequency asked, off any step grid: the tuning command goes
  // out and the frequency line shows it as its picture rounds it.
  SetExactFrequency(p.live, hz);
  SendTuning(p.link, ComputeTuningWords(p.live, p.vfos, p.desk.correction));
  ShowFrequencyLine(p);
}

// The status line's mode cell, up to where its bandwidth starts.
constexpr std::size_t kModeCellWidth = 4;

void ChangeMode(Program& p, const HeldMode& held) {
  const ModeRow* row = PanelMode(held.mode);
  if (row == nullptr) return;
  // As the mode choice (its BFO offset comes with it), and the filter as the
  // bandwidth choice when a passband is asked for.
  LiveSettings& live = p.live;
  ApplyMode(live, *row);
  if (held.passband_hz > 0) live.filter = static_cast<float>(NearestFilterNumber(held.passband_hz));
  SendFilter(p.link, live);
  SendMode(p.link, live);
  SendTuning(p.link, ComputeTuningWords(live, p.vfos, p.desk.correction));
  ShowBandwidthLine(p);
  // The status line writes a mode name over the one before without
  // clearing: "AM" over "USB" would leave "AMB" until a full redraw. Its
  // cell is blanked whole; the next poll writes the new name.
  p.console.PlaceCursor(kPromptRow - 2, kPromptColumn + 10);
  p.console.WriteText(std::string(kModeCellWidth, ' '), Ending::None);
}

void SwitchVfo(Program& p, net::Vfo vfo) {
  const char wanted = vfo == net::Vfo::kB ? 'B' : 'A';
  if (p.vfos.active == wanted) return;
  // As Tab: the other VFO's set-up, every setting sent, the panel redrawn.
  if (wanted == 'B') {
    SwitchToVfoB(p.live, p.vfos);
  } else {
    SwitchToVfoA(p.live, p.vfos);
  }
  RedrawAndResend(p);
}

void ChangeAf(Program& p, double level) {
  // As Home and End: the speaker and the line level move together.
  LiveSettings& live = p.live;
  live.volume = static_cast<float>(std::round(level * kLoudestLevel));
  SendVolume(p.link, live);
  live.line_level = live.volume;
  SendLineLevel(p.link, live);
  ShowVolumeLine(p);
}

void ChangeAgc(Program& p, net::Agc agc) {
  const AgcRow* row = PanelAgc(agc);
  if (row == nullptr) return;
  // As the AGC choice; the status line shows it at the next poll.
  ApplyAgc(p.live, *row);
  SendAgc(p.link, p.live);
}

void ChangeSpeakerMute(Program& p, bool on) {
  // The speaker alone: unlike Esc, the line level stays where it is, so a
  // recorder on the line output goes on hearing. The volume is kept where
  // Esc keeps it, so Esc (or U MUTE 0) gives it back.
  LiveSettings& live = p.live;
  float& muted = p.MutedVolumeOfActive();
  if (on) {
    if (live.volume == 0.0f) return;
    muted = live.volume;
    live.volume = 0.0f;
  } else {
    if (muted == 0.0f) return;
    live.volume = muted;
    muted = 0.0f;
  }
  SendVolume(p.link, live);
  ShowVolumeLine(p);
}

void ChangeCwPitch(Program& p, int hz) {
  // The offset moves the BFO word.
  p.live.bfo_offset = static_cast<float>(hz);
  SendTuning(p.link, ComputeTuningWords(p.live, p.vfos, p.desk.correction));
}

// Takes the slot's set out and carries it out; a run-time failure on the way
// drops it (its answer has gone; the receiver is the next poll's business).
template <typename T, typename Change>
void CarryOut(Program& p, std::optional<Held<T>>& slot, Change change) {
  const std::optional<Held<T>> held = std::exchange(slot, std::nullopt);
  if (!held) return;
  try {
    change(p, held->value);
  } catch (const RunTimeError&) {
  }
}

}  // namespace

void CarryOutHeldSets(Program& p) {
  HeldSets& held = p.remote.held;
  if (held.Empty() || !p.remote.at_command_wait || p.link.MsUntilDrained() > 0) return;
  bool first = true;
  auto carry_out = [&](HeldSets& stage) {
    // Only the first stage is weighed against the panel as it stands: the
    // later ones follow the earlier ones' changes.
    if (first) stage.DropOverruled(MarkOf(p.live, p.vfos));
    first = false;
    // The VFO first: the other sets are meant for the VFO the program chose.
    CarryOut(p, stage.vfo, SwitchVfo);
    CarryOut(p, stage.frequency_hz, TuneTo);
    CarryOut(p, stage.mode, ChangeMode);
    CarryOut(p, stage.af, ChangeAf);
    CarryOut(p, stage.agc, ChangeAgc);
    CarryOut(p, stage.cw_pitch, ChangeCwPitch);
    CarryOut(p, stage.speaker_mute, ChangeSpeakerMute);
  };
  // A burst of sets and V: each in the order its V came.
  for (HeldSets& stage : held.TakeEarlierStages()) carry_out(stage);
  carry_out(held);
  p.remote.sets_clear_through = held.settled_through();
  p.console.Show();
}

std::optional<float> ReadingOfTheSetUpNow(const Program& p) {
  const RemoteSide& remote = p.remote;
  if (!p.link.ReceiverKnown() || !remote.last_strength) return std::nullopt;
  if (remote.last_strength_setup != p.link.setup()) return std::nullopt;
  return remote.last_strength;
}

void AwaitSteppingProgramsSet(Program& p) {
  RemoteSide& remote = p.remote;
  if (!remote.read_waits_for_fresh) return;
  // Only once the reading that releases the waiting read has been taken:
  // until then the poll is the one that counts.
  if (remote.strength_fresh_through < remote.held.last_ticket() || !ReadingOfTheSetUpNow(p)) return;
  remote.read_waits_for_fresh = false;
  if (!remote.held.Empty()) return;
  const std::uint64_t setup = p.link.setup();
  Terminal& terminal = p.console.terminal();
  terminal.WaitForKeyPress(terminal.KeyPresses(), kNextSetWaitMs,
                           [&p, setup] { return p.link.setup() != setup || !p.remote.held.Empty(); });
}

std::int64_t MsUntilHeldSetsDue(Program& p) {
  if (p.remote.held.Empty() || !p.remote.at_command_wait) return -1;
  return p.link.MsUntilDrained();
}

}  // namespace korvanta
