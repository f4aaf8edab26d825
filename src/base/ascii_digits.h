#pragma once
// Digits as ASCII writes them, whatever the locale says a digit is.

namespace korvanta {

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// 0-15 for 0-9, a-f and A-F; -1 for anything else.
constexpr int HexDigitValue(char c) {
  if (IsAsciiDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace korvanta
