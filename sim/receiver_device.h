#pragma once
// The simulated receiver's device model: decodes the command stream into a
// device state and produces the receiver's answers. No I/O and no timing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "seeded_random.h"

namespace korvanta::sim {

struct ReceivedWords;

struct Station {
  double frequency_mhz;
  double strength;  // strength value when tuned exactly, 0-32895
};

struct DeviceOptions {
  std::string identification = "VER 1066\r";  // answer to "?" CR
  bool answer_bare_cr = true;   // a bare CR or unknown command gets "Z" CR
  bool silent = false;          // answer nothing at all (commands still obeyed)
  bool garbage = false;         // answer every query with random bytes
  double noise = 40.0;          // strength value noise amplitude
  std::uint32_t seed = 1;
  std::vector<Station> stations = {
      {1.39, 20000}, {5.0, 9000}, {7.1, 14000}, {9.58, 26000}, {14.2, 6000}};
  // When set, the band instead of the stations: the strength value at the
  // dial frequency (MHz) now, before the noise.
  std::function<double(double)> scripted_band;
};

struct DeviceState {
  bool tuned = false;
  int coarse = 0, fine = 0, bfo = 0;  // last tuning words
  // The synthesizer's frequency straight from the coarse and fine words.
  double tuning_mhz = 0;
  // The dial frequency the panel shows for the words (DialHz), using the
  // mode in force when the "N" command arrived.
  double tuned_mhz = 0;
  // Settings hold -1 until set; a data byte the receiver has no setting for
  // leaves the setting as it was.
  int mode = -1;                      // 0 AM .. 3 CW
  int filter = -1;                    // 0-33
  int volume_byte = -1;               // third byte of "V" as it came (0 loudest)
  int line_byte = -1;                 // third byte of "A" as it came
  int speaker_level = -1;             // from volume_byte: 0 softest .. 63 loudest
  int line_level = -1;                // from line_byte, counted the same way
  int agc = -1;                       // 1 slow .. 3 fast
  int commands = 0;                   // commands decoded
  int identifications = 0;
  int strength_queries = 0;
  int unknown = 0;                    // bare CRs, unknown or malformed commands
};

class ReceiverDevice {
 public:
  explicit ReceiverDevice(DeviceOptions options = {});

  // Bytes from the PC; returns the bytes the receiver sends back. A command
  // split across calls is kept until its last byte arrives.
  std::string Feed(std::string_view bytes);
  // "DSP START" CR, as on power-up.
  static std::string PowerUpBanner() { return "DSP START\r"; }

  const DeviceState& state() const { return state_; }
  DeviceOptions& options() { return options_; }
  // The strength value the receiver reports at its present tuning (0-32895).
  double StrengthValue();
  // The "X" answer for a strength value: "X", high, low, CR with
  // value = high * 128 + low.
  static std::string StrengthAnswer(int value);

 private:
  std::string Decode();
  // Decodes one complete command at the front of input_; returns how many
  // bytes it used (0: incomplete, wait for more) and appends its answer.
  std::size_t DecodeOne(std::string& answer);
  void ApplyTuning(const ReceivedWords& words);

  DeviceOptions options_;
  DeviceState state_;
  std::string input_;
  SeededRandom random_;
};

}  // namespace korvanta::sim
