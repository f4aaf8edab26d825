/*
 * Fills the first run of "#" positions in a picture with a number and keeps the text around it.
 * The run is measured first, then the value is rounded to its decimal places and laid out to its
 * width. A value too wide for the run is written in full after "%", so the result may be longer
 * than the picture.
 */
#include "base/picture_text.h"

#include <cmath>

#include "base/decimal_digits.h"

namespace korvanta {
namespace {

struct Field {
  std::size_t start = 0;
  std::size_t end = 0;  // one past the field
  // Positions before the point; a minus sign uses up one of them.
  int integer_positions = 0;
  int places = 0;
  bool point = false;
};

// The run of "#" positions with at most one "." among them.
bool FindField(std::string_view picture, Field& field) {
  const std::size_t first = picture.find('#');
  if (first == std::string_view::npos) return false;
  field.start = first;
  std::size_t i = first;
  for (; i < picture.size(); ++i) {
    const char c = picture[i];
    if (c == '#') {
      ++(field.point ? field.places : field.integer_positions);
    } else if (c == '.' && !field.point && i + 1 < picture.size() && picture[i + 1] == '#') {
      field.point = true;
    } else {
      break;
    }
  }
  field.end = i;
  return true;
}

std::string FormatValue(const Field& field, double value) {
  const bool negative = std::signbit(value) && value != 0.0;
  if (!std::isfinite(value)) return std::string("%") + (negative ? "-" : "") +
                                    (std::isnan(value) ? "NAN" : "INF");
  // Rounding comes before the width check because a carry can add an integer digit: 9.96 in "#.#"
  // becomes "%10.0".
  const DecimalDigits d = RoundPlaces(ExactDigits(std::fabs(value)), field.places);

  std::string integer;
  std::string fraction(static_cast<std::size_t>(field.places), '0');
  const int count = static_cast<int>(d.digits.size());
  for (int i = 0; i < count; ++i) {
    const int place = d.point - 1 - i;  // power of ten of this digit
    if (place >= 0) {
      integer += d.digits[static_cast<std::size_t>(i)];
    } else {
      // No index passes the end, since rounding leaves no digit beyond the field's places.
      fraction[static_cast<std::size_t>(-place - 1)] = d.digits[static_cast<std::size_t>(i)];
    }
  }
  // Trailing zeros are not stored: 1200 is "12" with point 4, so two zeros are put back.
  if (d.point > count) integer.append(static_cast<std::size_t>(d.point - count), '0');

  const std::string sign = negative ? "-" : "";
  const std::string decimals = field.point ? "." + fraction : std::string();
  const int needed = static_cast<int>(integer.size() + sign.size());
  if (needed > field.integer_positions) return "%" + sign + integer + decimals;
  // The leading zero appears only when there is room: in "#.#", 0.5 gives "0.5" but -0.5 gives
  // "-.5".
  if (integer.empty() && needed < field.integer_positions) integer = "0";
  const int used = static_cast<int>(integer.size() + sign.size());
  return std::string(static_cast<std::size_t>(field.integer_positions - used), ' ') + sign +
         integer + decimals;
}

}  // namespace

std::string PictureText(std::string_view picture, double value) {
  Field field;
  if (!FindField(picture, field)) return std::string(picture);
  std::string text(picture.substr(0, field.start));
  text += FormatValue(field, value);
  text += picture.substr(field.end);
  return text;
}

}  // namespace korvanta
