#pragma once
// Code page 437, the PC's character set, as Unicode: what a screen cell shows,
// and which typed characters the panel can take.
#include <optional>

namespace korvanta {

// The glyph a cell of this code shows. Codes 0 and 32 are blanks; 1-31 and
// 127 are the PC's pictures, never control codes.
char32_t Cp437ToUnicode(unsigned char code);

// The code of a typed character: printable ASCII as itself, the characters of
// codes 128-255 by the table; nothing for a character the set lacks.
std::optional<unsigned char> UnicodeToCp437(char32_t character);

}  // namespace korvanta
