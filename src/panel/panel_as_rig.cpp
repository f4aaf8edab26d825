#include "panel/panel_as_rig.h"

#include <cmath>
#include <cstdlib>

#include "base/run_time_error.h"
#include "link/commands.h"
#include "net/hamlib_errors.h"
#include "panel/adjustments.h"
#include "panel/command_loop.h"
#include "panel/main_screen.h"
#include "panel/program.h"
#include "state/tables.h"

namespace korvanta {
namespace {

constexpr double kHzPerMhz = 1e6;
constexpr double kLoudest = 63.0;    // the panel's volume scale, soft to loud
constexpr float kHighestBfo = 2000.0f;

char ModeKey(net::Mode mode) {
  switch (mode) {
    case net::Mode::kAm: return 'A';
    case net::Mode::kUsb: return 'U';
    case net::Mode::kLsb: return 'L';
    case net::Mode::kCw: return 'C';
  }
  return 'A';
}

char AgcKey(net::Agc agc) {
  switch (agc) {
    case net::Agc::kSlow: return 'S';
    case net::Agc::kMedium: return 'M';
    case net::Agc::kFast: return 'F';
  }
  return 'M';
}

// The filter whose width is nearest the passband; the first of two as near.
float NearestFilter(int passband_hz) {
  std::size_t best = 0;
  for (std::size_t n = 1; n < kFilterTable.size(); ++n) {
    if (std::abs(kFilterTable[n] - static_cast<float>(passband_hz)) <
        std::abs(kFilterTable[best] - static_cast<float>(passband_hz))) {
      best = n;
    }
  }
  return static_cast<float>(best);
}

}  // namespace

template <typename Change>
int PanelAsRig::Apply(Change change) {
  try {
    change();
    program_.console.Show();
    return net::kOk;
  } catch (const RunTimeError&) {
    return net::kRejected;
  }
}

std::int64_t PanelAsRig::FrequencyHz() const {
  return std::llround(static_cast<double>(program_.live.frequency) * kHzPerMhz);
}

int PanelAsRig::SetFrequencyHz(std::int64_t hz) {
  // As the frequency entry, then as an arrow key: the step grid snaps it, the
  // tuning command goes out and the frequency line is rewritten.
  return Apply([&] {
    program_.live.frequency = static_cast<float>(static_cast<double>(hz) / kHzPerMhz);
    SendTuning(program_.link, ComputeTuningWords(program_.live, program_.vfos));
    ShowFrequencyLine(program_);
  });
}

net::Mode PanelAsRig::CurrentMode() const {
  const std::string& name = program_.live.mode_name;
  if (name == "USB") return net::Mode::kUsb;
  if (name == "LSB") return net::Mode::kLsb;
  if (name == "CW") return net::Mode::kCw;
  return net::Mode::kAm;
}

int PanelAsRig::PassbandHz() const {
  return static_cast<int>(std::lround(FilterBandwidth(program_.live.filter)));
}

int PanelAsRig::SetMode(net::Mode mode, int passband_hz) {
  const ModeRow* row = FindModeByKey(ModeKey(mode));
  if (row == nullptr) return net::kInvalidParameter;
  return Apply([&] {
    // As the mode choice (its BFO offset comes with it), and the filter as
    // the bandwidth choice when a passband is asked for.
    LiveSettings& live = program_.live;
    ApplyMode(live, *row);
    if (passband_hz > 0) live.filter = NearestFilter(passband_hz);
    SendFilter(program_.link, live);
    SendMode(program_.link, live);
    SendTuning(program_.link, ComputeTuningWords(live, program_.vfos));
    ShowBandwidthLine(program_);
  });
}

net::Vfo PanelAsRig::ActiveVfo() const {
  return program_.vfos.active == 'B' ? net::Vfo::kB : net::Vfo::kA;
}

int PanelAsRig::SetVfo(net::Vfo vfo) {
  const char wanted = vfo == net::Vfo::kB ? 'B' : 'A';
  if (program_.vfos.active == wanted) return net::kOk;
  // As Tab: the other VFO's set-up, every setting sent, the panel redrawn.
  return Apply([&] {
    if (wanted == 'B') {
      SwitchToVfoB(program_.live, program_.vfos);
    } else {
      SwitchToVfoA(program_.live, program_.vfos);
    }
    RedrawAndResend(program_);
  });
}

double PanelAsRig::AfLevel() const { return static_cast<double>(program_.live.volume) / kLoudest; }

int PanelAsRig::SetAfLevel(double level) {
  // As Home and End: the speaker and the line level move together.
  return Apply([&] {
    LiveSettings& live = program_.live;
    live.volume = static_cast<float>(std::round(level * kLoudest));
    SendVolume(program_.link, live);
    live.line_level = live.volume;
    SendLineLevel(program_.link, live);
    ShowVolumeLine(program_);
  });
}

net::Agc PanelAsRig::AgcSpeed() const {
  const std::string& name = program_.live.agc_name;
  if (name == "SLOW") return net::Agc::kSlow;
  if (name == "FAST") return net::Agc::kFast;
  return net::Agc::kMedium;
}

int PanelAsRig::SetAgcSpeed(net::Agc agc) {
  const AgcRow* row = FindAgcByKey(AgcKey(agc));
  if (row == nullptr) return net::kInvalidParameter;
  // As the AGC choice; the status line shows it at the next poll.
  return Apply([&] {
    ApplyAgc(program_.live, *row);
    SendAgc(program_.link, program_.live);
  });
}

int PanelAsRig::CwPitchHz() const {
  return static_cast<int>(std::lround(program_.live.bfo_offset));
}

int PanelAsRig::SetCwPitchHz(int hz) {
  // The BFO entry's range; the offset moves the BFO word.
  if (hz < 0 || static_cast<float>(hz) > kHighestBfo) return net::kInvalidParameter;
  return Apply([&] {
    program_.live.bfo_offset = static_cast<float>(hz);
    SendTuning(program_.link, ComputeTuningWords(program_.live, program_.vfos));
  });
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

bool PanelAsRig::SetsAllowed() const { return program_.remote_sets_allowed; }

}  // namespace korvanta
