#pragma once
// One complete receiver set-up, the live settings, and the VFO pair.
#include <cstdint>
#include <optional>
#include <string>

namespace korvanta {

// A frequency another program set in whole Hz, which the single-precision
// MHz cannot hold to the Hz. It counts while `frequency` still holds the
// value the set gave it: whatever tunes elsewhere changes that value.
struct ExactFrequency {
  std::int64_t hz = 0;
  float frequency = 0;

  bool operator==(const ExactFrequency&) const = default;
};

// The thirteen stored fields, in the settings file's order. Numbers are
// single precision, whole-number fields included.
struct ReceiverSettings {
  float frequency = 0;    // MHz
  std::string tag;        // "A"/"B" for a VFO, the name for a memory
  float line_level = 0;   // 0-63
  float volume = 0;       // speaker volume 0-63
  float mode_code = 0;    // 48-51
  float bfo_word = 0;     // last computed BFO tuning word
  std::string mode_name;  // "AM", "USB", "LSB", "CW"
  float filter = 0;       // 0-33
  float bfo_offset = 0;   // Hz
  std::string agc_name;   // "SLOW", "MEDIUM", "FAST"
  float agc_code = 0;     // 49-51
  float step = 0;         // MHz
  float mode_offset = 0;  // MHz
  // Not stored: it goes with the set-up into the VFOs (Tab and back keeps
  // it), never into a memory or the settings file (frequency_hz.h).
  std::optional<ExactFrequency> exact;

  bool operator==(const ReceiverSettings&) const = default;
};

// The settings every command changes, plus the sideband sign that follows the
// mode name.
struct LiveSettings : ReceiverSettings {
  float sideband_sign = 0;  // 0, +1, -1
};

struct VfoBank {
  ReceiverSettings a;  // the tag of a VFO record is its letter
  ReceiverSettings b;
  char active = 'A';
};

// The VFO operations. None can fail.
void StoreIntoVfoA(const LiveSettings& live, VfoBank& vfos);
void StoreIntoVfoB(const LiveSettings& live, VfoBank& vfos);
void StoreIntoActiveVfo(const LiveSettings& live, VfoBank& vfos);
void LoadVfoA(LiveSettings& live, VfoBank& vfos);
void SwitchToVfoA(LiveSettings& live, VfoBank& vfos);
void SwitchToVfoB(LiveSettings& live, VfoBank& vfos);
void CopyAOntoB(VfoBank& vfos);
void CopyBOntoA(VfoBank& vfos);
// Sets the sideband sign from the mode name; an unknown name leaves it.
void DeriveSidebandSign(LiveSettings& live);

// Number text of a field: the stored form of the memory bank ("NumberText",
// leading blank for non-negative) and the file form (without it).
std::string StoredNumberText(float value);
std::string FileNumberText(float value);

}  // namespace korvanta
