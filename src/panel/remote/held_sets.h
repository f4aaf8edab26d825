#pragma once
// Sets from other programs that wait for the panel: while the operator is in
// a prompt, a choice, a list or a message, or while the line is still busy
// with earlier commands. At most one of each setting waits, the last one;
// each remembers how the panel stood when it came, so that a setting the
// operator has changed since keeps the operator's value.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/rig_control.h"
#include "state/receiver_settings.h"

namespace korvanta {

// What a set is compared on, one group of fields a setting.
struct SettingsMark {
  float frequency = 0;
  std::string mode_name;
  float filter = 0;
  char vfo = 'A';
  float volume = 0;
  std::string agc_name;
  float bfo_offset = 0;
};

SettingsMark MarkOf(const LiveSettings& live, const VfoBank& vfos);

struct HeldMode {
  net::Mode mode = net::Mode::kAm;
  int passband_hz = 0;  // 0: the filter stays
};

template <typename T>
struct Held {
  T value;
  SettingsMark when_taken;
  // The sets it stands for, in the order sets were taken (from 1): the ones
  // it replaced go onto the line with it.
  std::uint64_t first_ticket = 0;
};

class HeldSets {
 public:
  // Each replaces a set of the same setting still waiting.
  void HoldFrequency(std::int64_t hz, const SettingsMark& now);
  void HoldMode(HeldMode mode, const SettingsMark& now);
  void HoldVfo(net::Vfo vfo, const SettingsMark& now);
  void HoldAf(double level, const SettingsMark& now);
  void HoldAgc(net::Agc agc, const SettingsMark& now);
  void HoldCwPitch(int hz, const SettingsMark& now);
  void HoldSpeakerMute(bool on, const SettingsMark& now);

  // Forgets every set whose setting no longer stands as it did when the set
  // came: the operator (or the panel's own sweep) changed it since.
  void DropOverruled(const SettingsMark& now);

  bool Empty() const;
  // A set held that changes what the receiver measures (all but the volume
  // and the mute).
  bool ChangesSetUp() const;
  // The sets taken before a V that is still held, stage by stage: each
  // stage is carried out (its VFO first) before the sets taken after it, so
  // that every set acts on the VFO that was current when it was sent.
  std::vector<HeldSets> TakeEarlierStages();
  // The ticket of the last set taken; 0 before the first.
  std::uint64_t last_ticket() const { return tickets_; }
  // Every set with a ticket up to this one has been carried out or dropped.
  std::uint64_t settled_through() const;

  std::optional<Held<std::int64_t>> frequency_hz;
  std::optional<Held<HeldMode>> mode;
  std::optional<Held<net::Vfo>> vfo;
  std::optional<Held<double>> af;
  std::optional<Held<net::Agc>> agc;
  std::optional<Held<int>> cw_pitch;
  std::optional<Held<bool>> speaker_mute;

 private:
  template <typename T>
  void Hold(std::optional<Held<T>>& slot, T value, const SettingsMark& now) {
    const std::uint64_t first = slot ? slot->first_ticket : tickets_ + 1;
    ++tickets_;
    slot = Held<T>{value, now, first};
  }

  bool HoldsBesidesVfo() const;

  std::uint64_t tickets_ = 0;
  std::vector<HeldSets> earlier_;
};

}  // namespace korvanta
