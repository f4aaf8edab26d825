#pragma once
// What the network port needs from the panel. The panel implements it; the
// port only calls it, so it never sees the serial line or the screen.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/hamlib_errors.h"

namespace korvanta::net {

enum class Mode { kAm, kUsb, kLsb, kCw };
enum class Vfo { kA, kB };
enum class Agc { kSlow, kMedium, kFast };

// One VFO as the port reports it.
struct VfoReading {
  std::int64_t frequency_hz = 0;
  Mode mode = Mode::kAm;
  int passband_hz = 0;
};

// What the receiver offers, taken from the panel's own tables where they
// are wired together, so the port declares and checks exactly what the
// panel does.
struct ReceiverFacts {
  std::vector<int> filter_widths_hz;  // by filter number
  std::vector<int> tuning_steps_hz;   // the steps the Right arrow cycles through, ascending
  std::int64_t lowest_hz = 0;         // the dial's range
  std::int64_t highest_hz = 0;
  int highest_bfo_hz = 0;             // the BFO offset (IF, CWPITCH) runs from 0 to this
  int loudest = 0;                    // the volume scale: AF is volume / loudest
  std::array<int, 4> normal_passband_hz{};  // by Mode: what passband 0 selects
};

// The mode's normal filter width, declared first for it and what set_mode
// with passband 0 (the backend's default) selects.
inline int NormalPassbandHz(const ReceiverFacts& facts, Mode mode) {
  return facts.normal_passband_hz[static_cast<std::size_t>(mode)];
}

class RigControl {
 public:
  virtual ~RigControl() = default;

  // Sets return a Hamlib error code (hamlib_errors.h): kOk, or for example
  // kInvalidParameter for a value the receiver cannot take. The port has
  // already checked the frequency range (0.1-30 MHz) and AF (0.0-1.0).
  virtual int SetFrequencyHz(std::int64_t hz) = 0;
  // passband_hz 0 keeps the current filter; otherwise the nearest filter.
  virtual int SetMode(Mode mode, int passband_hz) = 0;

  virtual Vfo ActiveVfo() const = 0;
  // Frequency, mode and passband (the bandwidth of the filter): the VFO in
  // use reads from the live settings, the other from its record.
  virtual VfoReading ReadVfo(Vfo vfo) const = 0;
  virtual int SetVfo(Vfo vfo) = 0;

  virtual double AfLevel() const = 0;  // speaker volume, 0.0-1.0
  virtual int SetAfLevel(double level) = 0;
  // The speaker alone silenced (U MUTE 1) and given back (U MUTE 0), the
  // line level kept: what an unattended recording wants.
  virtual bool SpeakerMuted() const { return false; }
  virtual int SetSpeakerMute(bool /*on*/) { return kNotAvailable; }
  virtual Agc AgcSpeed() const = 0;
  virtual int SetAgcSpeed(Agc agc) = 0;
  virtual int CwPitchHz() const = 0;  // the BFO offset
  virtual int SetCwPitchHz(int hz) = 0;

  // The last strength reading, first byte x 128 + second; nothing while
  // the panel has no reading (no receiver, or not polled yet).
  virtual std::optional<int> RawStrength() const = 0;
  // That reading in dB, S9 at kS9Db: through the panel's calibration table,
  // which by default rounds as the signal line's dB does.
  virtual std::optional<double> StrengthDb() const = 0;

  virtual const ReceiverFacts& Facts() const = 0;

  // One line for get_info, e.g. the receiver's identification.
  virtual std::string InfoText() const = 0;

  // Sets taken so far (all clients), counted from 1.
  virtual std::uint64_t SetsTaken() const { return 0; }
  // True when the strength reading was measured with every set up to `mark`
  // (and every key since) on the receiver, or when no such reading will
  // come (no receiver).
  virtual bool StrengthFreshFor(std::uint64_t /*mark*/) const { return true; }
};

}  // namespace korvanta::net
