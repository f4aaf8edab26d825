#include "rec/line_mode.h"

#include <string_view>

namespace korvanta::rec {
namespace {

bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The sideband written as a word of `text`, in capitals as EiBi writes it:
// the lower-case letters of the remarks are transmitter sites.
std::string SidebandWord(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!Letter(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && Letter(text[end])) ++end;
    const std::string_view word = text.substr(i, end - i);
    if (word == "USB" || word == "LSB") return std::string(word);
    i = end;
  }
  return "";
}

}  // namespace

bool ModeInDays(const ScheduleEntry& line) { return line.days == "USB" || line.days == "LSB"; }

std::string ModeOfLine(const ScheduleEntry& line) {
  if (ModeInDays(line)) return line.days;
  if (line.language == "-CW") return "CW";
  for (const std::string* field : {&line.station, &line.remarks}) {
    if (std::string mode = SidebandWord(*field); !mode.empty()) return mode;
  }
  return "";
}

}  // namespace korvanta::rec
