#pragma once
// Numbers shown through a picture of "#" positions.
#include <string>
#include <string_view>

namespace korvanta {

// A picture such as "F)requency = ##.#####" with its value filled in: halves
// away from zero on the exact decimal expansion, "%" when the integer digits
// overflow the field.
std::string PictureText(std::string_view picture, double value);

}  // namespace korvanta
