/*
 * Decodes outside text one character at a time and writes each as ASCII: itself, its nearest plain
 * letters, or "?" when it has none.
 */
#include "desk/ascii_text.h"

#include "base/nearest_ascii.h"
#include "base/terminal_safe_text.h"

namespace korvanta {
namespace {

std::string Plain(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
  // The exports have always written these ligatures as their first letter.
  switch (c) {
    case 0x0132: return "I";
    case 0x0133: return "i";
    case 0x0152: return "O";
    case 0x0153: return "o";
    default: break;
  }
  const std::string_view letters = NearestAscii(c);
  return letters.empty() ? "?" : std::string(letters);
}

}  // namespace

std::string AsciiText(std::string_view text, bool keep_line_ends) {
  std::string out;
  for (const char32_t c : OutsideTextCharacters(text)) {
    // Tested before Plain, whose printable range starts at 0x20 and so leaves line ends out.
    if (keep_line_ends && (c == '\r' || c == '\n')) {
      out += static_cast<char>(c);
      continue;
    }
    out += Plain(c);
  }
  return out;
}

}  // namespace korvanta
