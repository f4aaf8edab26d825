#pragma once
// A schedule's text fields hold whatever bytes the file has: UTF-8, or an
// 8-bit code page. These make them safe to show: every control character,
// and every byte that is not text, becomes "?".
#include <string>
#include <string_view>

namespace korvanta {

// The characters of a field: as UTF-8 when it is valid UTF-8, else each byte
// as Windows-1252 (the 8-bit set these files are written in, a superset of
// Latin-1's printable part).
std::u32string FieldCharacters(std::string_view raw);

// The field as printable UTF-8, for a program that writes it out.
std::string PrintableUtf8(std::string_view raw);

// The field as code page 437 screen codes, printable ones only (32-126 and
// 128-255); a character the set lacks is "?".
std::string ScreenCodes(std::string_view raw);

// Screen codes (code page 437, as the panel keeps names) as UTF-8, for a
// file: the set's pictures at 1-31 and 127 stand for no text and become "?".
std::string Cp437ToUtf8(std::string_view codes);

}  // namespace korvanta
