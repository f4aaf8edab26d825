#pragma once
// A RigControl with plain state that records every set it is asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/hamlib_errors.h"
#include "net/rig_control.h"

namespace korvanta::net::testing {

class FakeRigControl : public RigControl {
 public:
  int SetFrequencyHz(std::int64_t hz) override {
    return Record("SetFrequencyHz " + std::to_string(hz), [&] { frequency_hz = hz; });
  }
  int SetMode(Mode m, int hz) override {
    return Record("SetMode " + std::to_string(static_cast<int>(m)) + " " + std::to_string(hz),
                  [&] {
                    mode = m;
                    if (hz != 0) passband_hz = hz;
                  });
  }
  Vfo ActiveVfo() const override { return vfo; }
  VfoReading ReadVfo(Vfo v) const override {
    return v == vfo ? VfoReading{frequency_hz, mode, passband_hz} : other_vfo;
  }
  int SetVfo(Vfo v) override {
    return Record(v == Vfo::kA ? "SetVfo A" : "SetVfo B", [&] { vfo = v; });
  }
  double AfLevel() const override { return af; }
  int SetAfLevel(double level) override {
    return Record("SetAfLevel " + std::to_string(level), [&] { af = level; });
  }
  Agc AgcSpeed() const override { return agc; }
  int SetAgcSpeed(Agc a) override {
    return Record("SetAgcSpeed " + std::to_string(static_cast<int>(a)), [&] { agc = a; });
  }
  int CwPitchHz() const override { return cw_pitch_hz; }
  int SetCwPitchHz(int hz) override {
    return Record("SetCwPitchHz " + std::to_string(hz), [&] { cw_pitch_hz = hz; });
  }
  std::optional<int> RawStrength() const override { return raw_strength; }
  std::optional<double> StrengthDb() const override { return strength_db; }
  const ReceiverFacts& Facts() const override { return facts; }
  std::string InfoText() const override { return info; }
  std::uint64_t SetsTaken() const override { return sets_taken; }
  bool StrengthFreshFor(std::uint64_t mark) const override {
    return !strength_lags || fresh_through >= mark;
  }

  std::int64_t frequency_hz = 7'100'000;
  Mode mode = Mode::kUsb;
  int passband_hz = 2400;
  Vfo vfo = Vfo::kA;
  double af = 0.5;
  Agc agc = Agc::kMedium;
  int cw_pitch_hz = 600;
  VfoReading other_vfo{14'200'000, Mode::kAm, 6000};
  std::optional<int> raw_strength = 501;
  std::optional<double> strength_db = 53.997;  // the panel's dB for raw 501
  // A few filters and steps, enough to tell the texts that list them; the
  // receiver's range, BFO, volume scale and normal widths (AM, USB, LSB, CW).
  ReceiverFacts facts{{6000, 2400, 500, 8000}, {10, 1000}, 100'000, 30'000'000, 2000, 63, {8000, 2400, 2400, 525}};
  std::string info = "RX-320 ROM 1.06";
  std::uint64_t sets_taken = 0;     // counted by every set
  bool strength_lags = false;       // then a reading is fresh up to fresh_through
  std::uint64_t fresh_through = 0;
  int set_result = kOk;  // what every set answers
  std::vector<std::string> calls;

 private:
  template <typename Apply>
  int Record(std::string call, Apply apply) {
    // Logged and counted before the result is looked at, so a refused set still shows in calls and
    // raises sets_taken.
    calls.push_back(std::move(call));
    ++sets_taken;
    if (set_result == kOk) apply();
    return set_result;
  }
};

}  // namespace korvanta::net::testing
