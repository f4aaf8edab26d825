#include "base/decimal_digits.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace korvanta {
namespace {

// A double's exact expansion has at most 767 significant digits.
constexpr int kExactPrecision = 780;

void DropTrailingZeros(DecimalDigits& number) {
  const auto last = number.digits.find_last_not_of('0');
  number.digits.erase(last == std::string::npos ? 0 : last + 1);
  if (number.digits.empty()) number.point = 0;
}

// Cuts the digit string after `length` digits (length may be <= 0) and
// rounds up when the first cut digit is 5 or more.
DecimalDigits CutAndRound(DecimalDigits number, int length) {
  const int size = static_cast<int>(number.digits.size());
  if (length >= size) return number;
  const bool up = length >= 0 && number.digits[static_cast<std::size_t>(length)] >= '5';
  if (length <= 0) {
    // Everything is dropped; only the first digit can round up to one unit of
    // the kept place.
    const bool up_from_nothing = length == 0 && up;
    if (!up_from_nothing) return {};
    return {"1", number.point + 1};
  }
  number.digits.resize(static_cast<std::size_t>(length));
  if (up) {
    int i = length - 1;
    while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
      number.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      number.digits.insert(number.digits.begin(), '1');
      ++number.point;
    } else {
      ++number.digits[static_cast<std::size_t>(i)];
    }
  }
  DropTrailingZeros(number);
  return number;
}

}  // namespace

DecimalDigits ExactDigits(double magnitude) {
  DecimalDigits result;
  if (!(magnitude > 0.0)) return result;
  char buffer[kExactPrecision + 32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                          std::chars_format::scientific, kExactPrecision);
  if (error != std::errc{}) return result;
  // "d.ddd...e+XX"
  const char* p = buffer;
  int exponent = 0;
  for (; p != end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') result.digits.push_back(*p);
  }
  if (p != end) {
    ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    std::from_chars(p, end, exponent);
    if (negative) exponent = -exponent;
  }
  result.point = exponent + 1;
  DropTrailingZeros(result);
  return result;
}

DecimalDigits RoundSignificant(DecimalDigits number, int keep) {
  return CutAndRound(std::move(number), keep);
}

DecimalDigits RoundPlaces(DecimalDigits number, int places) {
  if (number.digits.empty()) return number;
  const int length = number.point + places;
  return CutAndRound(std::move(number), length);
}

}  // namespace korvanta
