#pragma once
// Number forms of the console: the plain number form, pictures, text to
// number, whole numbers.
#include <string>
#include <string_view>

namespace korvanta {

// Plain number form of a single-precision value: sign position (blank or
// "-"), at most 7 significant digits, fixed or exponent form ("E").
std::string NumberText(float value);
// The same for a double-precision value: 16 digits, exponent letter "D".
std::string NumberTextDouble(double value);

// A picture such as "F)requency = ##.#####" with its value filled in: halves
// away from zero on the exact decimal expansion, "%" when the integer digits
// overflow the field.
std::string PictureText(std::string_view picture, double value);

// The text-to-number rule: blanks skipped anywhere, sign, digits, one point,
// E/D exponent, &H hexadecimal, &O octal; 0 when there is no number.
double TextToNumber(std::string_view text);

// A double stored into a single-precision variable; beyond the single range
// it raises overflow (error 6).
float ToSingle(double value);

// Nearest whole number, halves to even; outside -32768..32767 raises
// overflow (error 6).
int WholeNumber(double value);

}  // namespace korvanta
