/*
 * Converts names between UTF-8 and code page 437, recording in flags what the conversion lost so
 * that the caller can report it.
 */
#include "memory_files/name_codes.h"

#include <optional>

#include "base/nearest_ascii.h"
#include "base/terminal_safe_text.h"
#include "desk/field_text.h"
#include "input/cp437.h"

namespace korvanta::memory_files {

NameCodes NameFromUtf8(std::string_view utf8) {
  NameCodes name;
  for (const char32_t c : OutsideTextCharacters(utf8)) {
    if (!ShowsAsText(c)) {
      name.codes += ' ';
      name.controls = true;
      continue;
    }
    // The mark is dropped and the base letter kept: "e" with a combining acute stays "e", flagged
    // as nearest.
    if (IsCombiningMark(c)) {
      name.nearest = true;
      continue;
    }
    // The set's pictures at 1-31 and 127 are never taken for text.
    const std::optional<unsigned char> code = UnicodeToCp437(c);
    if (code && *code >= 0x20 && *code != 0x7F) {
      name.codes += static_cast<char>(*code);
      continue;
    }
    // Tried only after the code page fails, so a letter it holds keeps its accent.
    const std::string_view letters = NearestAscii(c);
    if (!letters.empty()) {
      name.codes += letters;
      name.nearest = true;
    } else {
      name.codes += '?';
      name.unknown = true;
    }
  }
  return name;
}

std::string NameToUtf8(std::string_view codes) { return Cp437ToUtf8(codes); }

}  // namespace korvanta::memory_files
