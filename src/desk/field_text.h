#pragma once
// A schedule's text fields on the panel's screen, and the panel's screen
// codes in a file. What is not text becomes "?", as on a terminal (see
// base/terminal_safe_text.h, which reads the fields' bytes).
#include <string>
#include <string_view>

namespace korvanta {

// The field as code page 437 screen codes, printable ones only (32-126 and
// 128-255); a character the set lacks is "?".
std::string ScreenCodes(std::string_view raw);

// Screen codes (code page 437, as the panel keeps names) as UTF-8, for a
// file: the set's pictures at 1-31 and 127 stand for no text and become "?".
std::string Cp437ToUtf8(std::string_view codes);

}  // namespace korvanta
