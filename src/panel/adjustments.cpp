#include "panel/adjustments.h"

#include <array>
#include <utility>

#include "panel/main_screen.h"
#include "panel/program.h"
#include "link/commands.h"
#include "link/command_bytes.h"
#include "state/receiver_limits.h"

namespace korvanta {
namespace {

// Left arrow: the widest filter, then narrower ones, then the widest again.
constexpr std::array<std::pair<float, float>, 9> kFilterCycle{{
    {33.0f, 0.0f},
    {0.0f, 5.0f},
    {5.0f, 10.0f},
    {10.0f, 14.0f},
    {14.0f, 18.0f},
    {18.0f, 23.0f},
    {23.0f, 28.0f},
    {28.0f, 32.0f},
    {32.0f, 33.0f},
}};

// The volume keys keep every volume the receiver's command can carry as the
// keys made it, fractions included (62.5 then Home is 63.5). One it cannot
// carry (63.5 then Home, or a volume the settings file brought in) lands on
// the nearer end of the scale instead, so that no key ends the run.
float SendableVolume(float volume) {
  if (LevelFitsCommand(volume)) return volume;
  return volume > kLoudest ? kLoudest : 0.0f;
}

template <std::size_t N>
float NextInCycle(const std::array<std::pair<float, float>, N>& cycle, float now) {
  for (const auto& [from, to] : cycle) {
    if (now == from) return to;
  }
  return now;
}

}  // namespace

void StepFrequency(Program& program, int direction) {
  LiveSettings& live = program.live;
  float frequency = static_cast<float>(static_cast<double>(live.frequency) +
                                       direction * static_cast<double>(live.step));
  // Past either end the frequency jumps to the other end, not by the overshoot.
  if (frequency > kHighestMhz) frequency = kLowestMhz;
  if (frequency < kLowestMhz) frequency = kHighestMhz;
  live.frequency = frequency;
  const TuningWords words = ComputeTuningWords(program.live, program.vfos, program.desk.correction);
  SendTuning(program.link, words);
  ShowFrequencyLine(program);
}

void NextStep(Program& program) {
  program.live.step = NextInCycle(kStepCycle, program.live.step);
  ShowStepLine(program);
}

void NextFilter(Program& program) {
  program.live.filter = NextInCycle(kFilterCycle, program.live.filter);
  // Sent even when unchanged; a new filter moves the tuning (AM centre).
  SendFilter(program.link, program.live);
  const TuningWords words = ComputeTuningWords(program.live, program.vfos, program.desk.correction);
  SendTuning(program.link, words);
  ShowBandwidthLine(program);
}

void StepVolume(Program& program, int direction) {
  LiveSettings& live = program.live;
  live.volume = static_cast<float>(static_cast<double>(live.volume) + direction);
  if (live.volume == kLoudest + 1) live.volume = kLoudest;
  if (live.volume == -1.0f) live.volume = 0.0f;
  live.volume = SendableVolume(live.volume);
  SendVolume(program.link, program.live);
  live.line_level = live.volume;
  SendLineLevel(program.link, program.live);
  ShowVolumeLine(program);
}

void ToggleMute(Program& program) {
  LiveSettings& live = program.live;
  float& muted = program.MutedVolumeOfActive();
  if (muted != 0.0f) {
    live.volume = muted;
    muted = 0.0f;
  } else if (live.volume > 0.0f) {
    muted = live.volume;
    live.volume = 0.0f;
  } else {
    live.volume = 40.0f;
  }
  live.volume = SendableVolume(live.volume);
  SendVolume(program.link, program.live);
  ShowVolumeLine(program);
  live.line_level = live.volume;
  SendLineLevel(program.link, program.live);
}

}  // namespace korvanta
