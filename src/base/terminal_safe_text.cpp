/*
 * Decodes raw bytes into characters, then writes them back as UTF-8 with a question mark for each
 * one that must not reach a terminal. The encoding is chosen once for the whole text, never
 * character by character.
 */
#include "base/terminal_safe_text.h"

#include <array>

#include "base/utf8.h"

namespace korvanta {
namespace {

constexpr char32_t kReplacement = U'?';

// Windows-1252 at 0x80-0x9F; 0 where the code page leaves a hole.
constexpr std::array<char32_t, 32> k1252High = {
    U'\u20AC', 0,         U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', 0,         U'\u017D', 0,
    0,         U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', 0,         U'\u017E', U'\u0178',
};

}  // namespace

std::u32string OutsideTextCharacters(std::string_view raw) {
  std::u32string utf8;
  for (std::size_t i = 0; i < raw.size();) {
    const Utf8Sequence s = Utf8At(raw.substr(i));
    // A sequence cut off at the end of the text counts as a failure too.
    if (s.kind != Utf8Sequence::Kind::kCharacter) {
      // Not UTF-8: one byte, one character of the 8-bit set.
      std::u32string bytes;
      // Starts again from the first byte and drops what was decoded so far: C3 A9 80 gives é,
      // fails at 80, and comes out as Ã, © and €.
      for (const char b : raw) {
        const auto code = static_cast<unsigned char>(b);
        // A hole gives character 0, which ShowsAsText refuses, so it ends up as a question mark.
        bytes += code >= 0x80 && code <= 0x9F ? k1252High[code - 0x80u] : code;
      }
      return bytes;
    }
    utf8 += s.character;
    i += s.length;
  }
  return utf8;
}

bool ShowsAsText(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  if (c == 0x2028 || c == 0x2029 || (c >= 0x200B && c <= 0x200F)) return false;
  if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF) return false;
  return true;
}

std::string TerminalSafeText(std::string_view raw) {
  std::string out;
  for (const char32_t c : OutsideTextCharacters(raw)) AppendUtf8(out, ShowsAsText(c) ? c : kReplacement);
  return out;
}

}  // namespace korvanta
