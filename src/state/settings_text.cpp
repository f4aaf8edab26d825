// One record of the settings file.
#include "state/settings_text.h"

#include <string>

namespace korvanta {
namespace {

// Nothing inside a text is changed or escaped.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The order here must match ReadRecord, which takes the 13 items by position, not by name.
std::string RecordText(const ReceiverSettings& s) {
  std::string line;
  line += FileNumberText(s.frequency) + ",";
  line += Quoted(s.tag) + ",";
  line += FileNumberText(s.line_level) + ",";
  line += FileNumberText(s.volume) + ",";
  line += FileNumberText(s.mode_code) + ",";
  line += FileNumberText(s.bfo_word) + ",";
  line += Quoted(s.mode_name) + ",";
  line += FileNumberText(s.filter) + ",";
  line += FileNumberText(s.bfo_offset) + ",";
  line += Quoted(s.agc_name) + ",";
  line += FileNumberText(s.agc_code) + ",";
  line += FileNumberText(s.step) + ",";
  line += FileNumberText(s.mode_offset) + "\r\n";
  return line;
}

std::string SettingsFileText(const LiveSettings& live_in, const VfoBank& vfos_in,
                             const MemoryBank& memories) {
  LiveSettings live = live_in;
  VfoBank vfos = vfos_in;
  std::string text;
  // When A is already active, the live settings are written as they stand; otherwise A is brought
  // in first, so its record leads either way.
  if (vfos.active == 'B') SwitchToVfoA(live, vfos);
  text += RecordText(live);
  SwitchToVfoB(live, vfos);
  text += RecordText(live);
  // Entry 0 is not written, and count is one past the last entry, as the reader leaves it.
  for (int n = 1; n < memories.count; ++n) {
    // LoadEntry overwrites the live copy, so both VFO records must be built before this loop.
    if (LoadEntry(memories, n, live) != "D") text += RecordText(live);
  }
  return text;
}

}  // namespace korvanta
