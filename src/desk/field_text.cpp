/*
 * Turns the raw bytes of a schedule field into characters, and those into text that can be shown.
 * FieldCharacters decodes the whole field, either as UTF-8 or byte by byte; PrintableUtf8 and
 * ScreenCodes both start from its result and differ only in how they write each character out.
 * Cp437ToUtf8 goes the other way, from screen codes to UTF-8. The three that write text put
 * exactly one character, perhaps a question mark, for each one they take in.
 */
#include "desk/field_text.h"

#include <array>
#include <optional>

#include "input/cp437.h"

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

// One UTF-8 sequence at the start of `text`: the character and its length;
// nothing for a byte that does not begin a well-formed, shortest sequence.
std::optional<char32_t> Utf8At(std::string_view text, std::size_t& used) {
  // The caller must pass at least one byte, as the lead is read unchecked. On failure `used` keeps
  // its old value and must not be relied on.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    used = 1;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07u;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return std::nullopt;
    c = (c << 6) | (byte(i) & 0x3Fu);
  }
  // Indexed by length: the smallest value that needs that many bytes. E0 80 80 decodes to 0, below
  // 0x800, and is refused as overlong; surrogates and values past 10FFFF are refused too.
  const char32_t shortest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < shortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  used = length;
  return c;
}

// Controls, and the format characters that reorder or hide text.
bool Printable(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  if (c == 0x2028 || c == 0x2029 || (c >= 0x200B && c <= 0x200F)) return false;
  if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF) return false;
  return true;
}

// U+20AC takes the three-byte branch and comes out as E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cp437ToUtf8(std::string_view codes) {
  std::string out;
  for (const char c : codes) {
    const auto code = static_cast<unsigned char>(c);
    AppendUtf8(out, code < 0x20 || code == 0x7F ? kReplacement : Cp437ToUnicode(code));
  }
  return out;
}

std::u32string FieldCharacters(std::string_view raw) {
  std::u32string utf8;
  for (std::size_t i = 0, used = 0; i < raw.size(); i += used) {
    // One bad sequence anywhere makes the whole field 8-bit, so the two readings never mix. In 4B
    // F6 6C 6E the F6 cannot lead a sequence, and all four bytes are then read singly, F6 as
    // U+00F6.
    const std::optional<char32_t> c = Utf8At(raw.substr(i), used);
    if (!c) {
      utf8.clear();
      // Not UTF-8: one byte, one character of the 8-bit set.
      std::u32string bytes;
      for (const char b : raw) {
        const auto code = static_cast<unsigned char>(b);
        // Outside 0x80-0x9F the byte value is already the Unicode value. A hole gives character 0,
        // which Printable refuses, so it is shown as a question mark.
        bytes += code >= 0x80 && code <= 0x9F ? k1252High[code - 0x80u] : code;
      }
      return bytes;
    }
    utf8 += *c;
  }
  return utf8;
}

std::string PrintableUtf8(std::string_view raw) {
  std::string out;
  for (const char32_t c : FieldCharacters(raw)) AppendUtf8(out, Printable(c) ? c : kReplacement);
  return out;
}

std::string ScreenCodes(std::string_view raw) {
  std::string out;
  for (const char32_t c : FieldCharacters(raw)) {
    const std::optional<unsigned char> code = Printable(c) ? UnicodeToCp437(c) : std::nullopt;
    // The set's pictures at 1-31 and 127 stand for no text here.
    const bool text = code && *code >= 0x20 && *code != 0x7F;
    out += static_cast<char>(text ? *code : static_cast<unsigned char>(kReplacement));
  }
  return out;
}

}  // namespace korvanta
