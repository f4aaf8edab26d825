// Pictures: literal text around one "#" field, halves away from zero on the
// exact value as stored, "%" when the integer digits do not fit.
#include <gtest/gtest.h>

#include "base/picture_text.h"

namespace korvanta {
namespace {

struct PictureCase {
  const char* picture;
  double value;
  const char* text;
};

TEST(PictureText, FillsTheField) {
  const PictureCase cases[] = {
      {"F)requency = ##.#####", 1.39f, "F)requency =  1.39000"},
      {"F)requency = ##.#####", 30.0f, "F)requency = 30.00000"},
      {"F)requency = ##.#####", 0.5f, "F)requency =  0.50000"},
      {"F)requency = ##.#####", 14.2f, "F)requency = 14.20000"},
      {"F)requency = ##.#####", 0.1f, "F)requency =  0.10000"},
      {"  ##.#####  ", 10.0f, "  10.00000  "},
      {"##.#####  ", -0.5f, "-0.50000  "},
      {"##.#####  ", -1.25f, "-1.25000  "},
      {"##.#####  ", 100.0f, "%100.00000  "},
      {"##.#####  ", -12.0f, "%-12.00000  "},
      {"##.#", 4.9f, " 4.9"},
      {"##.#", 85.25f, "85.3"},   // exact half: away from zero
      {"##.#", -8.25f, "-8.3"},   // exact half, negative: away from zero
      {"##.#", 0.15f, " 0.2"},    // stored slightly above 0.15
      {"##.#", 0.35f, " 0.3"},    // stored slightly below 0.35
      {"##.#", 9.96f, "10.0"},    // carry into a new integer digit
      {"##.#", 99.96f, "%100.0"},
      {"##.#", 0.0f, " 0.0"},
      {"##.#", 0.04f, " 0.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureText(c.picture, c.value), c.text) << c.picture << " with " << c.value;
  }
}

}  // namespace
}  // namespace korvanta
