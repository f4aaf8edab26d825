// One record of the settings file.
#include <string>

#include "state/settings_file.h"

namespace korvanta {
namespace {

// Nothing inside a text is changed or escaped.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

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

}  // namespace korvanta
