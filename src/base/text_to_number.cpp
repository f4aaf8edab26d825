/*
 * Reads a number from typed text: TextToNumber takes the blanks out, then the prefix picks
 * WholeInBase for &H and &O, or Decimal for the rest. Both stop at the first character that does
 * not fit and keep what came before it, so 12abc gives 12 and no error is reported.
 */
#include "base/text_to_number.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "base/ascii_digits.h"
#include "base/run_time_error.h"

namespace korvanta {
namespace {

// Far beyond any double, small enough to add to without overflow.
constexpr long kExponentLimit = 100000;

bool Skipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

double WholeInBase(std::string_view text, int base) {
  double value = 0.0;
  for (char c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || digit >= base) break;
    // Summed as a double, so a long digit string loses low bits instead of wrapping. &HFFFF gives
    // 65535; &O78 stops at the 8 and gives 7.
    value = value * base + digit;
  }
  return value;
}

// Sign, digits with one point, exponent; `text` has no blanks left in it.
double Decimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string mantissa;
  bool point = false;
  long integer_digits = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsAsciiDigit(c)) {
      mantissa += c;
      if (!point) ++integer_digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const std::size_t first_nonzero = mantissa.find_first_not_of('0');
  // No digits, or zeros alone, end here before the exponent is looked at: E5 gives 0, and -0 gives
  // a zero without its sign.
  if (first_nonzero == std::string::npos) return 0.0;

  long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
      // Digits past the limit are passed over but not added, so the exponent stays at or below
      // 999999 and cannot overflow a long.
      if (exponent < kExponentLimit) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }

  // from_chars wants the plain "digits.digitsE+n" form.
  std::string clean = mantissa.substr(0, static_cast<std::size_t>(integer_digits));
  // With no digit before the point a zero is put there: .5 becomes 0.5e0, while 5. becomes 5e0.
  if (clean.empty()) clean = "0";
  if (mantissa.size() > static_cast<std::size_t>(integer_digits)) {
    clean += '.';
    clean += mantissa.substr(static_cast<std::size_t>(integer_digits));
  }
  clean += 'e';
  clean += std::to_string(exponent);
  double value = 0.0;
  const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the double range: too large gives infinity, too small zero.
    // The value is 0.d... x 10^(places + exponent), d the first nonzero digit.
    const long places = integer_digits - static_cast<long>(first_nonzero);
    // from_chars leaves the value unset here, so the sign of the power decides: 0.001E400 has
    // places -2, and 398 gives infinity; 1E-400 has places 1, and -399 gives zero.
    value = places + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc{}) {
    value = 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

double TextToNumber(std::string_view text) {
  std::string packed;
  packed.reserve(text.size());
  for (char c : text) {
    if (!Skipped(c)) packed += c;
  }
  if (packed.size() >= 2 && packed[0] == '&') {
    if (packed[1] == 'H' || packed[1] == 'h') return WholeInBase(std::string_view(packed).substr(2), 16);
    if (packed[1] == 'O' || packed[1] == 'o') return WholeInBase(std::string_view(packed).substr(2), 8);
  }
  return Decimal(packed);
}

}  // namespace korvanta
