/*
 * Turns a single or double value into the console's plain number text. Both entry points share one
 * routine and differ only in the digit limit and the exponent letter. The exact decimal expansion
 * is rounded once, and the layout is then chosen from the digits that remain.
 */
#include "base/number_text.h"

#include <cmath>
#include <cstdlib>

#include "base/decimal_digits.h"

namespace korvanta {
namespace {

// `digits` significant digits; fixed form while at most `digits` places stand
// on either side of the point, else exponent form with `letter`.
std::string PlainForm(double value, int digits, char letter) {
  // The sign position is filled even for positive values; negative zero gets a blank.
  std::string text(1, std::signbit(value) && value != 0.0 ? '-' : ' ');
  if (std::isnan(value)) return text + "NAN";
  if (std::isinf(value)) return text + "INF";
  const DecimalDigits d = RoundSignificant(ExactDigits(std::fabs(value)), digits);
  if (d.digits.empty()) return text + "0";

  const int count = static_cast<int>(d.digits.size());
  const int power = d.point - count;  // magnitude = D x 10^power
  // With 7 digits, 1/3 has point 0 and power -7 and stays fixed as ".3333333"; 1/30 has power -8
  // and becomes "3.333333E-02".
  if (d.point <= digits && power >= -digits) {
    if (d.point >= count) {
      text += d.digits;
      text.append(static_cast<std::size_t>(d.point - count), '0');
    } else if (d.point > 0) {
      text += d.digits.substr(0, static_cast<std::size_t>(d.point));
      text += '.';
      text += d.digits.substr(static_cast<std::size_t>(d.point));
    } else {
      text += '.';
      text.append(static_cast<std::size_t>(-d.point), '0');
      text += d.digits;
    }
    return text;
  }

  text += d.digits[0];
  if (count > 1) {
    text += '.';
    text += d.digits.substr(1);
  }
  // The stored point counts from 0.d1d2..., while this form shows one digit before the point,
  // hence one less.
  const int exponent = d.point - 1;
  text += letter;
  text += exponent < 0 ? '-' : '+';
  const std::string magnitude = std::to_string(std::abs(exponent));
  if (magnitude.size() < 2) text += '0';
  text += magnitude;
  return text;
}

}  // namespace

std::string NumberText(float value) { return PlainForm(static_cast<double>(value), 7, 'E'); }

std::string NumberTextDouble(double value) { return PlainForm(value, 16, 'D'); }

}  // namespace korvanta
