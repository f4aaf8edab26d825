#pragma once
// Upper-casing as the panel does it everywhere: a-z become A-Z, every other
// byte stays (the texts are bytes of code page 437, not of a locale).
#include <string>

namespace korvanta {

char AsciiUpper(char c);
std::string AsciiUpper(std::string text);

}  // namespace korvanta
