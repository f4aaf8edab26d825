#pragma once
// What a companion program writes to: whether its standard error is a
// terminal (for a progress line), how wide its standard output is, and
// whether the locale's character set is UTF-8 (for block pictures).
#include <cstddef>

namespace korvanta {

bool StandardErrorIsTerminal();
// The terminal's columns; else $COLUMNS; else 80.
std::size_t OutputColumns();
// Leaves the program's locale as it was ("C").
bool LocaleIsUtf8();

}  // namespace korvanta
