#pragma once
// What the receiver makes of the data byte of each setting command. Written
// from the receiver's side of the line, apart from the panel's tables, so a
// wrong entry on one side shows up as a disagreement with the other.
#include <optional>
#include <string_view>

namespace korvanta::sim {

// The receiver's own filter for a "W" byte (0-33); nothing for a number it
// has no filter for.
std::optional<int> FilterWidthHz(int number);

struct ReceiverMode {
  int number;          // 0 AM, 1 USB, 2 LSB, 3 CW: the digit the "M" byte spells
  std::string_view name;
  // How the panel's dial relates to the tuning words in this mode: the
  // sideband side the correction in the BFO word is taken to, and the small
  // offset the panel adds to the dial frequency.
  int sideband_sign;
  int dial_offset_hz;
};

// The mode an "M" byte selects ("0" to "3").
std::optional<ReceiverMode> ModeOfByte(int byte);
// The same rows by mode number (0-3).
std::optional<ReceiverMode> ModeOfNumber(int number);

// The AGC speed of a "G" byte: 1 slow, 2 medium, 3 fast.
std::optional<int> AgcOfByte(int byte);

// The third byte of "V" and "A" counts attenuation: 0 is the loudest and 63
// the softest. Returns the level counted the other way (0 softest, 63
// loudest), as the panel shows it; nothing above 63.
std::optional<int> LevelOfByte(int byte);

}  // namespace korvanta::sim
