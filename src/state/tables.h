#pragma once
// The fixed tables: modes, AGC speeds, filter bandwidths, the default set-up.
#include <array>
#include <optional>
#include <string_view>

#include "state/receiver_settings.h"

namespace korvanta {

struct ModeRow {
  std::string_view name;
  char code;            // '0'..'3'
  float sideband_sign;  // 0, +1, -1
  float mode_offset;    // MHz
  float bfo_offset;     // Hz set on choice
  char key;             // key in the mode prompt
};

inline constexpr std::array<ModeRow, 4> kModeTable{{
    {"AM", '0', 0.0f, 0.0f, 0.0f, 'A'},
    {"USB", '1', 1.0f, -0.00007f, 0.0f, 'U'},
    {"LSB", '2', -1.0f, -0.00008f, 0.0f, 'L'},
    {"CW", '3', -1.0f, 0.0f, 600.0f, 'C'},
}};

struct AgcRow {
  std::string_view name;
  char code;  // '1'..'3'
  char key;
};

inline constexpr std::array<AgcRow, 3> kAgcTable{{
    {"SLOW", '1', 'S'},
    {"MEDIUM", '2', 'M'},
    {"FAST", '3', 'F'},
}};

// Bandwidths in Hz by filter number; 33 is the widest.
inline constexpr std::array<float, 34> kFilterTable{
    6000, 5700, 5400, 5100, 4800, 4500, 4200, 3900, 3600, 3300, 3000, 2850,
    2700, 2550, 2400, 2250, 2100, 1950, 1800, 1650, 1500, 1350, 1200, 1050,
    900,  750,  675,  600,  525,  450,  375,  330,  300,  8000};

const ModeRow* FindMode(std::string_view name);
const ModeRow* FindModeByKey(char key);
const AgcRow* FindAgcByKey(char key);

// A mode chosen: its name, code, BFO offset, sideband sign and offset.
void ApplyMode(LiveSettings& live, const ModeRow& mode);
// An AGC speed chosen: its name and code.
void ApplyAgc(ReceiverSettings& settings, const AgcRow& agc);

// The bandwidth of a filter number, read at WholeNumber of it; a number
// outside 0-33 raises illegal function call (error 5).
float FilterBandwidth(float filter_number);

// The set-up used without a settings file (the tag is left alone).
void ApplyDefaultSettings(ReceiverSettings& settings);

}  // namespace korvanta
