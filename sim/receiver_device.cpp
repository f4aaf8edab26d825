#include "receiver_device.h"

#include <algorithm>

#include "state/tables.h"

namespace korvanta::sim {
namespace {

constexpr char kCr = '\r';

// Bytes of each command, its letter and closing CR included. The data bytes
// are raw binary (0x00, 0x0D and 0x58 all occur), so a command is cut by its
// length, never at a CR.
std::size_t CommandLength(char letter) {
  switch (letter) {
    case 'W': case 'M': case 'G': return 3;
    case 'V': case 'A': return 4;
    case 'N': return 8;
    case '?': case 'X': return 2;
    default: return 0;
  }
}

int Byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

}  // namespace

ReceiverDevice::ReceiverDevice(DeviceOptions options)
    : options_(std::move(options)), rng_(options_.seed == 0 ? 1u : options_.seed) {}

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
    if (end == std::string::npos) return 0;
    ++state_.unknown;
    if (options_.answer_bare_cr) answer += kZ;
    return end + 1;
  }
  if (input_.size() < length) return 0;

  ++state_.commands;
  switch (letter) {
    case 'W': state_.filter = Byte(input_, 1); break;
    case 'M': state_.mode = Byte(input_, 1) - '0'; break;
    case 'G': state_.agc = Byte(input_, 1) - '0'; break;
    case 'V': state_.volume_byte = Byte(input_, 2); break;
    case 'A': state_.line_byte = Byte(input_, 2); break;
    case 'N':
      state_.coarse = Byte(input_, 1) * 256 + Byte(input_, 2);
      state_.fine = Byte(input_, 3) * 256 + Byte(input_, 4);
      state_.bfo = Byte(input_, 5) * 256 + Byte(input_, 6);
      ApplyTuning();
      break;
    case '?':
      ++state_.identifications;
      answer += options_.garbage ? GarbageBytes() : options_.identification;
      break;
    case 'X':
      ++state_.strength_queries;
      answer += options_.garbage ? GarbageBytes()
                                 : StrengthAnswer(static_cast<int>(StrengthValue()));
      break;
  }
  return length;
}

// The inverse of the panel's tuning computation: the words give the tuning
// frequency; the dial frequency adds back the fixed -1.25 kHz, the mode offset
// and the sideband correction, whose size (filter centre + BFO offset, in Hz)
// the BFO word carries as (hz * 273 + 2184000) / 100.
void ReceiverDevice::ApplyTuning() {
  state_.tuned = true;
  state_.tuning_mhz = (state_.coarse - 18000) / 400.0 + state_.fine / (400.0 * 13650.0);
  double sign = 0, mode_offset = 0;
  if (state_.mode >= 0 && state_.mode < static_cast<int>(kModeTable.size())) {
    sign = kModeTable[static_cast<std::size_t>(state_.mode)].sideband_sign;
    mode_offset = kModeTable[static_cast<std::size_t>(state_.mode)].mode_offset;
  }
  const double correction_hz = (state_.bfo * 100.0 - 2184000.0) / 273.0;
  state_.tuned_mhz = state_.tuning_mhz - mode_offset + 0.00125 - sign * correction_hz / 1e6;
}

std::string ReceiverDevice::StrengthAnswer(int value) {
  value = std::clamp(value, 0, 255 * 128 + 255);
  // The low byte takes what the high byte cannot: values above 32767 need a
  // low byte above 127.
  const int high = std::min(value / 128, 255);
  const int low = value - high * 128;
  std::string answer = "X";
  answer += static_cast<char>(high);
  answer += static_cast<char>(low);
  answer += kCr;
  return answer;
}

std::uint32_t ReceiverDevice::NextRandom() {
  // xorshift32: small, seeded, reproducible.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return rng_;
}

std::string ReceiverDevice::GarbageBytes() {
  std::string bytes;
  const std::uint32_t count = 5 + NextRandom() % 6;
  for (std::uint32_t i = 0; i < count; ++i) bytes += static_cast<char>(NextRandom() & 0xFF);
  return bytes;
}

}  // namespace korvanta::sim
