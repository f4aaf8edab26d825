/*
 * Upper-cases bytes by arithmetic; the string form changes and returns its own copy.
 */
#include "base/ascii_upper.h"

namespace korvanta {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpper(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

}  // namespace korvanta
