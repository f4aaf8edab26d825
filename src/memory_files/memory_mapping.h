#pragma once
// A memory from another program's file made into one of the panel's: its
// four modes, its 34 filters, a step whose grid holds the frequency, a name
// of the length the panel shows. What cannot be made one is said, with why.
#include <optional>
#include <string>
#include <vector>

#include "state/receiver_settings.h"

namespace korvanta::memory_files {

// The fields as the file had them, as text; empty when the file has none.
struct ForeignMemory {
  std::string name;
  std::string frequency;   // MHz, or with a unit
  std::string mode;        // AM, NAM, USB, LSB, CW, CWR, FM, ...
  std::string bandwidth;   // Hz
  std::string filter;      // the panel's filter number, 0-33
  std::string step;        // kHz
  std::string bfo;         // Hz
  std::string agc;         // SLOW, MEDIUM, FAST
  std::string volume;      // 0-63
  std::string line_level;  // 0-63
};

struct MappedMemory {
  ReceiverSettings settings;       // the tag is the name
  std::vector<std::string> notes;  // what was changed on the way, one phrase each
};

struct Unmapped {
  std::string reason;  // "mode FM: the receiver has AM, USB, LSB and CW"
};

// The memory, or why it cannot be one of the panel's.
struct Mapping {
  std::optional<MappedMemory> memory;
  Unmapped unmapped;
};
Mapping MapMemory(const ForeignMemory& foreign);

// The part of a name the panel shows in its list and on the MEMORIES line.
inline constexpr std::size_t kNameLength = 17;
// A name the panel can keep, from another program's UTF-8 into the panel's
// code page 437 (NameFromUtf8): capitals, no double quote (the settings file
// could not bring it back), no control characters, at most kNameLength
// characters; "A" and "B" (which the settings file takes for the VFOs)
// become "(A)" and "(B)". Empty stays empty.
std::string PanelName(const std::string& name, std::vector<std::string>& notes);

}  // namespace korvanta::memory_files
