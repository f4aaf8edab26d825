/*
 * Converts between UTF-8 fields and code page 437 screen codes, with "?" wherever a character has
 * no printable form on the other side.
 */
#include "desk/field_text.h"

#include <optional>

#include "base/terminal_safe_text.h"
#include "base/utf8.h"
#include "input/cp437.h"

namespace korvanta {
namespace {

constexpr char32_t kReplacement = U'?';

}  // namespace

std::string Cp437ToUtf8(std::string_view codes) {
  std::string out;
  for (const char c : codes) {
    // Where plain char is signed, codes from 128 up would be negative and pass for controls
    // without this cast.
    const auto code = static_cast<unsigned char>(c);
    AppendUtf8(out, code < 0x20 || code == 0x7F ? kReplacement : Cp437ToUnicode(code));
  }
  return out;
}

std::string ScreenCodes(std::string_view raw) {
  std::string out;
  for (const char32_t c : OutsideTextCharacters(raw)) {
    const std::optional<unsigned char> code = ShowsAsText(c) ? UnicodeToCp437(c) : std::nullopt;
    // The set's pictures at 1-31 and 127 stand for no text here.
    const bool text = code && *code >= 0x20 && *code != 0x7F;
    out += static_cast<char>(text ? *code : static_cast<unsigned char>(kReplacement));
  }
  return out;
}

}  // namespace korvanta
