// A file of its own: term.h defines macros with everyday names (lines,
// columns, ...) that must not reach other code.
#include "platform/terminal/terminal_capabilities.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace korvanta {
namespace {

bool Has(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

}  // namespace

void RequireAddressableTerminal(int fd) {
  const char* term = std::getenv("TERM");
  std::string named = "TERM=";
  for (const char* c = term; c != nullptr && *c != '\0'; ++c) named += *c >= 0x20 && *c < 0x7f ? *c : '?';
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) {
    throw std::runtime_error("this terminal type is not known (" + named + ")");
  }
  const bool addressable = Has("cup") && Has("clear");
  del_curterm(set_curterm(nullptr));
  if (!addressable) {
    throw std::runtime_error("this terminal (" + named +
                             ") cannot place the cursor or clear the screen");
  }
}

}  // namespace korvanta
