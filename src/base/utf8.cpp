/*
 * Decodes one UTF-8 sequence at a time and encodes one character. The lead byte fixes the length
 * and the top bits, each following byte adds six more, and the finished code is checked last.
 * Every result has a length of at least 1, so a caller stepping by it always moves on.
 */
#include "base/utf8.h"

namespace korvanta {

Utf8Sequence Utf8At(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    return {Utf8Sequence::Kind::kCharacter, lead, 1};
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // C0 and C1 are left out because they could only begin overlong forms.
    length = 2, c = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07u;
  } else {
    return {Utf8Sequence::Kind::kInvalid, 0, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    // E2 82 at the end of the text is unfinished with length 2; E2 82 41 is invalid with length 2,
    // leaving the 41 to be read next.
    if (i >= text.size()) return {Utf8Sequence::Kind::kUnfinished, 0, i};
    if ((byte(i) & 0xC0u) != 0x80u) return {Utf8Sequence::Kind::kInvalid, 0, i};
    c = (c << 6) | (byte(i) & 0x3Fu);
  }
  const char32_t shortest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Indexed by length, so E0 80 80, which decodes to 0, falls below 0x800 and is refused.
  if (c < shortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return {Utf8Sequence::Kind::kInvalid, 0, length};
  }
  return {Utf8Sequence::Kind::kCharacter, c, length};
}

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

}  // namespace korvanta
