/*
 * Reads an operator's frequency correction. The suffix picks the unit and is cut off, the rest
 * must be a plain decimal number, and the limit for that unit is checked last.
 */
#include "desk/frequency_correction_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace korvanta {
namespace {

constexpr double kMostHz = 10000;
constexpr double kMostPpm = 100;

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A plain decimal number: optional sign, digits, at most one point, at least
// one digit. Read without the locale, whose decimal mark may be a comma.
std::optional<double> Decimal(std::string_view text) {
  bool negative = false;
  // The sign comes off by hand because from_chars accepts no leading "+". A second sign then fails
  // the character test below.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int points = 0;
  int digits = 0;
  for (const char c : text) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  // Turns away "", "-" and "1.2.3". Up to 15 digits, leading zeros counted, survive a trip through
  // a double.
  if (digits == 0 || points > 1 || digits > 15) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::optional<FrequencyCorrection> ParseFrequencyCorrection(std::string_view text) {
  bool ppm = false;
  if (EndsWith(text, "ppm")) {
    ppm = true;
    text.remove_suffix(3);
  } else if (EndsWith(text, "Hz")) {
    text.remove_suffix(2);
  }
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const std::optional<double> value = Decimal(text);
  // The limits themselves pass: "100ppm" is accepted, "100.1ppm" is not.
  if (!value || std::fabs(*value) > (ppm ? kMostPpm : kMostHz)) return std::nullopt;
  FrequencyCorrection correction;
  (ppm ? correction.ppm : correction.hz) = *value;
  return correction;
}

}  // namespace korvanta
