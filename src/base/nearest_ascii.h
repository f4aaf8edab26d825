#pragma once
// Letters with marks as the plain letters a reader would write instead, for
// text that must hold less than Unicode: "ő" as "o", "Ł" as "L", "Œ" as "OE".
#include <string_view>

namespace korvanta {

// The ASCII letters nearest to `character`; empty when there are none
// (Cyrillic, CJK, symbols). Combining marks give nothing either, and are
// best dropped, leaving their base letter.
std::string_view NearestAscii(char32_t character);

// U+0300-U+036F, the marks that follow a letter in decomposed text.
bool IsCombiningMark(char32_t character);

}  // namespace korvanta
