#include "link/command_bytes.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "base/whole_number.h"
#include "base/run_time_error.h"
#include "state/frequency_hz.h"
#include "state/receiver_limits.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// The constants are single-precision values; each formula reads them as such.
constexpr float kWideMargin = 0.00001f;    // MHz
constexpr float kNarrowMargin = 0.000002f; // MHz, for steps of 10 Hz and less
constexpr float kSidebandCorrection = 1500.0f;
constexpr float kGuard = 200.0f;
constexpr float kFixedOffset = -0.00125f;  // MHz
constexpr float kStepsPerMhz = 400.0f;
constexpr float kFineScale = 1365000.0f;
constexpr float kCoarseBase = 18000.0f;
constexpr float kBfoScale = 273.0f;
constexpr float kBfoBase = 2184000.0f;

double D(float value) { return static_cast<double>(value); }

// The filter-centre correction in Hz for the mode and filter.
float Correction(const LiveSettings& live) {
  float correction = static_cast<float>(D(FilterBandwidth(live.filter)) / 2 + D(kGuard));
  if (live.mode_name == "USB" || live.mode_name == "LSB") {
    correction = static_cast<float>(D(kSidebandCorrection) + D(kGuard));
  }
  if (live.mode_name == "CW") correction = static_cast<float>(D(kGuard) / 2);
  return correction;
}

void AppendWord(std::string& text, float word) {
  const float high = static_cast<float>(std::floor(D(word) / 256));
  const float low = static_cast<float>(D(word) - D(high) * 256);
  text += static_cast<char>(CommandByte(high));
  text += static_cast<char>(CommandByte(low));
}

std::string Command(char letter, std::string_view data) {
  std::string text(1, letter);
  text += data;
  text += '\r';
  return text;
}

// On the wire 0 is the loudest.
double LevelByte(float value) { return D(kLoudest) - D(value); }

std::string LevelCommand(char letter, float value) {
  std::string data;
  data += static_cast<char>(CommandByte(127));
  data += static_cast<char>(CommandByte(LevelByte(value)));
  return Command(letter, data);
}

// A program's frequency in whole Hz, to the receiver's own resolution (a
// fine unit is 2.5 kHz / 13650, 0.18 Hz): the same grouping as below, in
// Hz, with the mode offset and the fixed offset taken to the millihertz
// their values mean, so no single-precision rounding moves the frequency.
double Hz(float mhz) { return std::round(D(mhz) * 1e9) / 1000; }

void ExactWords(const LiveSettings& live, std::int64_t hz, double shift, double correction_hz,
                TuningWords& words) {
  const double tuning_hz = static_cast<double>(hz) + Hz(live.mode_offset) + Hz(kFixedOffset) +
                           shift * D(live.sideband_sign) + correction_hz;
  // Fine units: 400 steps a MHz of 13650 units each, 5.46 a Hz.
  const auto units = static_cast<std::int64_t>(std::floor(tuning_hz * 546 / 100));
  const std::int64_t per_step = static_cast<std::int64_t>(D(kFineScale)) / 100;
  words.coarse = ToSingle(static_cast<double>(units / per_step) + D(kCoarseBase));
  words.fine = ToSingle(static_cast<double>(units % per_step));
}

}  // namespace

TuningWords ComputeTuningWords(LiveSettings& live, VfoBank& vfos,
                               const FrequencyCorrection& correction) {
  if (const std::optional<std::int64_t> hz = ExactHz(live)) {
    // A program's frequency is not a key: no grid.
    StoreIntoActiveVfo(live, vfos);
    const double shift = D(Correction(live)) + D(live.bfo_offset);
    TuningWords words;
    const double corrected = correction.IsZero() ? 0 : correction.HzAt(static_cast<double>(*hz));
    ExactWords(live, *hz, shift, corrected, words);
    words.bfo = ToSingle(std::floor((shift * D(kBfoScale) + D(kBfoBase)) / 100));
    live.bfo_word = words.bfo;
    return words;
  }
  // Whatever tuned elsewhere ended a program's frequency for good.
  live.exact.reset();
  const double step = D(live.step);
  if (step == 0) throw RunTimeError(ErrorNumber::kDivisionByZero, "division by zero");
  const float margin = live.step > kWideMargin ? kWideMargin : kNarrowMargin;
  // A step so small that the count overflows a single is error 6, raised
  // before the frequency or the VFO changes; every store below checks alike.
  const float step_count = ToSingle(std::floor((D(live.frequency) + D(margin)) / step));
  live.frequency = ToSingle(D(step_count) * step);

  // The VFO keeps the BFO word of the previous computation.
  StoreIntoActiveVfo(live, vfos);

  const double shift = D(Correction(live)) + D(live.bfo_offset);
  double unstored =
      ((100000.0 * D(live.frequency)) / 100000.0 + (D(live.mode_offset) + D(kFixedOffset))) +
      ((shift * D(live.sideband_sign)) / 1000000.0);
  // The receiver's reference error, in the same extended intermediate.
  if (!correction.IsZero()) unstored += correction.HzAt(D(live.frequency) * 1e6) / 1e6;
  const float tuning = ToSingle(unstored);

  TuningWords words;
  const float k = ToSingle(std::floor(D(tuning) * D(kStepsPerMhz)));
  words.fine = ToSingle(std::floor((D(tuning) * D(kStepsPerMhz) - D(k)) * D(kFineScale) / 100));
  words.coarse = ToSingle(D(k) + D(kCoarseBase));
  words.bfo = ToSingle(std::floor((shift * D(kBfoScale) + D(kBfoBase)) / 100));
  live.bfo_word = words.bfo;
  return words;
}

unsigned char CommandByte(double value) {
  const int whole = WholeNumber(value);
  if (whole < 0 || whole > 255) {
    throw RunTimeError(ErrorNumber::kIllegalFunctionCall, "command byte out of range");
  }
  return static_cast<unsigned char>(whole);
}

bool LevelFitsCommand(float value) {
  const double byte = LevelByte(value);
  if (!(byte > -1 && byte < 256)) return false;  // NaN included
  const int whole = WholeNumber(byte);
  return whole >= 0 && whole <= 255;
}

std::string TuningCommand(const TuningWords& words) {
  std::string data;
  AppendWord(data, words.coarse);
  AppendWord(data, words.fine);
  AppendWord(data, words.bfo);
  return Command('N', data);
}

std::string FilterCommand(const ReceiverSettings& s) {
  return Command('W', std::string(1, static_cast<char>(CommandByte(s.filter))));
}

std::string ModeCommand(const ReceiverSettings& s) {
  return Command('M', std::string(1, static_cast<char>(CommandByte(s.mode_code))));
}

std::string VolumeCommand(const ReceiverSettings& s) { return LevelCommand('V', s.volume); }

std::string LineLevelCommand(const ReceiverSettings& s) {
  return LevelCommand('A', s.line_level);
}

std::string AgcCommand(const ReceiverSettings& s) {
  return Command('G', std::string(1, static_cast<char>(CommandByte(s.agc_code))));
}

}  // namespace korvanta
