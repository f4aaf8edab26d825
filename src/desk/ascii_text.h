#pragma once
// Text for formats that hold ASCII alone (ADIF): letters with marks as their
// plain letters, anything else without an ASCII form as "?".
#include <string>
#include <string_view>

namespace korvanta {

// From printable UTF-8 (or any bytes, read as outside text is);
// controls, line ends included, become "?" unless `keep_line_ends`.
std::string AsciiText(std::string_view text, bool keep_line_ends = false);

}  // namespace korvanta
