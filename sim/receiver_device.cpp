/*
 * Plays the receiver's end of the serial protocol. Feed appends to input_, and Decode runs
 * DecodeOne on its front until the input is used up or the command there is incomplete; that
 * remainder waits for the next Feed. Setting commands only change state_, while identification and
 * strength queries add to the answer. Order matters, since a query sees only the settings decoded
 * before it.
 */
#include "receiver_device.h"

#include <algorithm>
#include <cmath>

#include "receiver_tables.h"
#include "signal_strength.h"
#include "tuning_words.h"

namespace korvanta::sim {
namespace {

constexpr char kCr = '\r';

// Bytes of each command, its letter and closing CR included. The data bytes
// are raw binary (0x00, 0x0D and 0x58 all occur), so a command is cut by its
// length, never at a CR.
std::size_t CommandLength(char letter) {
  // The length counts letter, data and CR: "N" has six data bytes, so 8. Zero marks an unknown
  // letter.
  switch (letter) {
    case 'W': case 'M': case 'G': return 3;
    case 'V': case 'A': return 4;
    case 'N': return 8;
    case '?': case 'X': return 2;
    default: return 0;
  }
}

// Goes through unsigned char because plain char may be signed, which would turn 0xFF into -1.
int Byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

}  // namespace

// The seed is read from options_, as the parameter has been moved from; this relies on options_
// being declared before random_.
ReceiverDevice::ReceiverDevice(DeviceOptions options)
    : options_(std::move(options)), random_(options_.seed) {}

std::string ReceiverDevice::Feed(std::string_view bytes) {
  input_.append(bytes);
  std::string answer = Decode();
  if (options_.silent) return {};
  return answer;
}

std::string ReceiverDevice::Decode() {
  std::string answer;
  while (!input_.empty()) {
    std::size_t used = DecodeOne(answer);
    if (used == 0) break;
    input_.erase(0, used);
  }
  return answer;
}

std::size_t ReceiverDevice::DecodeOne(std::string& answer) {
  const char letter = input_[0];
  const std::string kZ = "Z\r";
  if (letter == kCr) {
    ++state_.unknown;
    if (options_.answer_bare_cr) answer += kZ;
    return 1;
  }
  const std::size_t length = CommandLength(letter);
  if (length == 0 || (input_.size() >= length && input_[length - 1] != kCr)) {
    // Unknown or malformed: skip to the end of its line, then say so.
    std::size_t end = input_.find(kCr, std::max<std::size_t>(length, 1));
    // No CR yet: nothing is used or counted, and the whole piece is looked at again when more
    // bytes come.
    if (end == std::string::npos) return 0;
    ++state_.unknown;
    if (options_.answer_bare_cr) answer += kZ;
    return end + 1;
  }
  if (input_.size() < length) return 0;

  // Counted before the data is checked, so a "W" with an unlisted filter byte still counts.
  ++state_.commands;
  switch (letter) {
    case 'W':
      if (FilterWidthHz(Byte(input_, 1))) state_.filter = Byte(input_, 1);
      break;
    case 'M':
      if (const auto mode = ModeOfByte(Byte(input_, 1))) state_.mode = mode->number;
      break;
    case 'G':
      if (const auto agc = AgcOfByte(Byte(input_, 1))) state_.agc = *agc;
      break;
    case 'V':
      state_.volume_byte = Byte(input_, 2);
      // The raw byte is kept even when it maps to no level; the level then keeps its old value.
      state_.speaker_level = LevelOfByte(state_.volume_byte).value_or(state_.speaker_level);
      break;
    case 'A':
      state_.line_byte = Byte(input_, 2);
      state_.line_level = LevelOfByte(state_.line_byte).value_or(state_.line_level);
      break;
    case 'N': ApplyTuning(WordsOfBytes(std::string_view(input_).substr(1, 6))); break;
    case '?':
      ++state_.identifications;
      answer += options_.garbage ? random_.GarbageBytes() : options_.identification;
      break;
    case 'X':
      ++state_.strength_queries;
      answer += options_.garbage ? random_.GarbageBytes()
                                 : StrengthAnswer(static_cast<int>(StrengthValue()));
      break;
  }
  return length;
}

void ReceiverDevice::ApplyTuning(const ReceivedWords& words) {
  state_.tuned = true;
  state_.coarse = words.coarse;
  state_.fine = words.fine;
  state_.bfo = words.bfo;
  state_.tuning_mhz = SynthesizerHz(words) / 1e6;
  // Worked out here only, so a later "M" leaves tuned_mhz as it is until the next "N".
  state_.tuned_mhz = DialHz(words, ModeOfNumber(state_.mode)) / 1e6;
}

double ReceiverDevice::StrengthValue() {
  // Drawn from the same random_ as the answers, so an extra call from outside also moves the noise
  // sequence on.
  const double noise = options_.noise * random_.Unit();
  if (options_.scripted_band) {
    const double value = noise + (state_.tuned ? options_.scripted_band(state_.tuned_mhz) : 0.0);
    return std::clamp(std::floor(value), 0.0, 255.0 * 128 + 255);
  }
  return BandStrength(state_, options_.stations, noise);
}

std::string ReceiverDevice::StrengthAnswer(int value) {
  value = std::clamp(value, 0, 255 * 128 + 255);
  // The low byte takes what the high byte cannot: values above 32767 need a
  // low byte above 127.
  const int high = std::min(value / 128, 255);
  // 1000 gives high 7 and low 104; the top value 32895 gives 255 and 255.
  const int low = value - high * 128;
  std::string answer = "X";
  answer += static_cast<char>(high);
  answer += static_cast<char>(low);
  answer += kCr;
  return answer;
}

}  // namespace korvanta::sim
