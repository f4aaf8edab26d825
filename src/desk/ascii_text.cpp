#include "desk/ascii_text.h"

#include <array>

#include "base/terminal_safe_text.h"

namespace korvanta {
namespace {

// U+00C0-U+00FF as plain letters; "" where there is none.
constexpr std::array<std::string_view, 64> kLatin1Letters = {
    "A", "A", "A",  "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O",  "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a",  "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o",  "o", "o", "o", "o",  "/", "o", "u", "u", "u", "u", "y", "th", "y"};

// Latin Extended-A, U+0100-U+017F, in pairs of capital and small letter
// where they come so: the plain letter of each pair.
constexpr std::string_view kExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRr"
    "SsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

std::string Plain(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
  if (c >= 0xC0 && c <= 0xFF) {
    const std::string_view letters = kLatin1Letters[c - 0xC0];
    return letters.empty() ? "?" : std::string(letters);
  }
  if (c >= 0x100 && c < 0x100 + kExtendedA.size()) return std::string(1, kExtendedA[c - 0x100]);
  switch (c) {
    case 0xA0: return " ";
    case 0x2018: case 0x2019: return "'";
    case 0x201C: case 0x201D: return "\"";
    case 0x2013: case 0x2014: return "-";
    case 0x2026: return "...";
    default: return "?";
  }
}

}  // namespace

std::string AsciiText(std::string_view text, bool keep_line_ends) {
  std::string out;
  for (const char32_t c : OutsideTextCharacters(text)) {
    if (keep_line_ends && (c == '\r' || c == '\n')) {
      out += static_cast<char>(c);
      continue;
    }
    out += Plain(c);
  }
  return out;
}

}  // namespace korvanta
