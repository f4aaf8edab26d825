/*
 * Splits the "N" data into three words and converts them to hertz, ending in the dial frequency
 * that DialHz derives from the other two conversions.
 */
#include "tuning_words.h"

namespace korvanta::sim {
namespace {

constexpr double kStepHz = 2500;
constexpr double kCoarseBase = 18000;
constexpr double kFineUnitsPerStep = 13650;
// 2.73 words a hertz, kept as 273 / 100 so that whole corrections come out
// whole.
constexpr double kBfoWordsPerHzTimes100 = 273;
constexpr double kBfoBaseHz = 8000;
constexpr double kFixedTuningOffsetHz = -1250;

}  // namespace

ReceivedWords WordsOfBytes(std::string_view bytes) {
  auto word = [bytes](std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) * 256 + static_cast<unsigned char>(bytes[at + 1]);
  };
  return {word(0), word(2), word(4)};
}

double SynthesizerHz(const ReceivedWords& words) {
  // Coarse 20000 with fine 0 gives 5000000 Hz; fine 6825, half a step, adds 1250 Hz.
  return (words.coarse - kCoarseBase) * kStepHz + words.fine * kStepHz / kFineUnitsPerStep;
}

double BfoCorrectionHz(const ReceivedWords& words) {
  // A word of 21840 means no correction, and 25935 means 1500 Hz.
  return words.bfo * 100.0 / kBfoWordsPerHzTimes100 - kBfoBaseHz;
}

double DialHz(const ReceivedWords& words, const std::optional<ReceiverMode>& mode) {
  const double sign = mode ? mode->sideband_sign : 0;
  const double mode_offset_hz = mode ? mode->dial_offset_hz : 0;
  // For 5000000 Hz in USB with a 1500 Hz correction: 5000000 + 1250 + 70 - 1500 = 4999820 Hz.
  return SynthesizerHz(words) - kFixedTuningOffsetHz - mode_offset_hz -
         sign * BfoCorrectionHz(words);
}

}  // namespace korvanta::sim
