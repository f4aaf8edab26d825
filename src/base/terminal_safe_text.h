#pragma once
// Text from outside (a file, a server, a client) holds whatever bytes it
// has: UTF-8, or an 8-bit code page, or escape sequences. Before any of it
// reaches a terminal it goes through here, so that it shows as text and
// never acts as a control: every control character (ESC among them), every
// format character that reorders or hides text, and every byte that is not
// text becomes "?".
#include <string>
#include <string_view>

namespace korvanta {

// The characters of the text: as UTF-8 when it is valid UTF-8 throughout,
// else each byte as Windows-1252 (the 8-bit set such files are mostly
// written in, a superset of Latin-1's printable part).
std::u32string OutsideTextCharacters(std::string_view raw);

// False for controls (C0, DEL, C1), the line and paragraph separators, the
// zero-width and direction marks, the bidirectional embeddings, overrides
// and isolates, and the byte order mark.
bool ShowsAsText(char32_t c);

// The text as UTF-8 a terminal shows as it stands.
std::string TerminalSafeText(std::string_view raw);

}  // namespace korvanta
