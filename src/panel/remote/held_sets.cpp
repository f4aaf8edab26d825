/*
 * Keeps the sets that wait for the panel, one slot a setting, and numbers them with tickets so
 * that it can be told which are settled. A VFO set first closes what waits into a stage, so the
 * slots left belong to the VFO named last. DropOverruled clears slots whose mark no longer matches
 * the panel, and settled_through follows from the lowest ticket still waiting.
 */
#include "panel/remote/held_sets.h"

#include <algorithm>
#include <utility>

namespace korvanta {
namespace {

template <typename T, typename Same>
void DropUnless(std::optional<Held<T>>& slot, Same same) {
  if (slot && !same(slot->when_taken)) slot.reset();
}

template <typename T>
void LowerTo(std::uint64_t& lowest, const std::optional<Held<T>>& slot) {
  // A slot stands for the tickets from first_ticket on, so only those before it are settled.
  // Frequency, mode, frequency take tickets 1, 2 and 3: the frequency slot keeps first ticket 1,
  // which gives 0; once it is cleared, the mode's ticket 2 gives 1.
  if (slot) lowest = std::min(lowest, slot->first_ticket - 1);
}

}  // namespace

SettingsMark MarkOf(const LiveSettings& live, const VfoBank& vfos) {
  return SettingsMark{live.frequency, live.mode_name, live.filter,    vfos.active,
                      live.volume,    live.agc_name,  live.bfo_offset};
}

void HeldSets::HoldFrequency(std::int64_t hz, const SettingsMark& now) { Hold(frequency_hz, hz, now); }
void HeldSets::HoldMode(HeldMode value, const SettingsMark& now) { Hold(mode, value, now); }
void HeldSets::HoldVfo(net::Vfo value, const SettingsMark& now) {
  // What waits for the VFO before goes out before the switch, not after it.
  if (HoldsBesidesVfo()) {
    // The copy takes a VFO set already waiting along with it. Its own list is emptied so that
    // stages stay in one flat row, oldest first; tickets_ is not reset, so the numbering runs on.
    HeldSets stage = *this;
    stage.earlier_.clear();
    earlier_.push_back(std::move(stage));
    frequency_hz.reset();
    mode.reset();
    vfo.reset();
    af.reset();
    agc.reset();
    cw_pitch.reset();
    speaker_mute.reset();
  }
  Hold(vfo, value, now);
}
void HeldSets::HoldAf(double level, const SettingsMark& now) { Hold(af, level, now); }
void HeldSets::HoldAgc(net::Agc value, const SettingsMark& now) { Hold(agc, value, now); }
void HeldSets::HoldCwPitch(int hz, const SettingsMark& now) { Hold(cw_pitch, hz, now); }
void HeldSets::HoldSpeakerMute(bool on, const SettingsMark& now) { Hold(speaker_mute, on, now); }

void HeldSets::DropOverruled(const SettingsMark& now) {
  DropUnless(frequency_hz, [&](const SettingsMark& m) { return m.frequency == now.frequency; });
  DropUnless(mode, [&](const SettingsMark& m) {
    return m.mode_name == now.mode_name && m.filter == now.filter;
  });
  DropUnless(vfo, [&](const SettingsMark& m) { return m.vfo == now.vfo; });
  DropUnless(af, [&](const SettingsMark& m) { return m.volume == now.volume; });
  DropUnless(agc, [&](const SettingsMark& m) { return m.agc_name == now.agc_name; });
  DropUnless(cw_pitch, [&](const SettingsMark& m) { return m.bfo_offset == now.bfo_offset; });
  // The volume kept for a mute is stored per VFO, so a VFO switch overrules this set as well.
  DropUnless(speaker_mute, [&](const SettingsMark& m) { return m.volume == now.volume && m.vfo == now.vfo; });
}

bool HeldSets::HoldsBesidesVfo() const {
  return frequency_hz || mode || af || agc || cw_pitch || speaker_mute;
}

bool HeldSets::Empty() const { return earlier_.empty() && !vfo && !HoldsBesidesVfo(); }

bool HeldSets::ChangesSetUp() const {
  return !earlier_.empty() || frequency_hz || mode || vfo || agc || cw_pitch;
}

std::vector<HeldSets> HeldSets::TakeEarlierStages() { return std::exchange(earlier_, {}); }

std::uint64_t HeldSets::settled_through() const {
  std::uint64_t lowest = tickets_;
  LowerTo(lowest, frequency_hz);
  LowerTo(lowest, mode);
  LowerTo(lowest, vfo);
  LowerTo(lowest, af);
  LowerTo(lowest, agc);
  LowerTo(lowest, cw_pitch);
  LowerTo(lowest, speaker_mute);
  for (const HeldSets& stage : earlier_) lowest = std::min(lowest, stage.settled_through());
  return lowest;
}

}  // namespace korvanta
