#pragma once
// The terminal type, checked before ncurses takes the terminal over.
namespace korvanta {

// Throws std::runtime_error, with a line for standard error, when TERM names
// no terminal the terminfo database knows, or one that cannot place the
// cursor or clear the screen (TERM=dumb, a printing terminal): the panel
// cannot be drawn there. Changes nothing on the terminal.
void RequireAddressableTerminal(int fd);

}  // namespace korvanta
