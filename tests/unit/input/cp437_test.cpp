/*
 * Checks the code page 437 table in both directions: from a byte to the glyph shown for it, and
 * from a typed character back to its byte. The two differ for low codes, where a byte may have a
 * picture but a control character typed in has no code.
 */
#include "input/cp437.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

TEST(Cp437, SpotChecksOfTheTable) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},          {1, U'\u263A'},   {3, U'\u2665'},   {7, U'\u2022'},
      {13, U'\u266A'},    {27, U'\u2190'},  {31, U'\u25BC'},  {32, U' '},
      {65, U'A'},         {126, U'~'},      {127, U'\u2302'}, {128, U'\u00C7'},
      {130, U'\u00E9'},   {156, U'\u00A3'}, {176, U'\u2591'}, {179, U'\u2502'},
      {201, U'\u2554'},   {219, U'\u2588'}, {224, U'\u03B1'}, {225, U'\u00DF'},
      {227, U'\u03C0'},   {248, U'\u00B0'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Cp437ToUnicode(static_cast<unsigned char>(c.code)), c.glyph);
  }
}

TEST(Cp437, NoCellEverShowsAControlCode) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<unsigned char>(code));
    SCOPED_TRACE(code);
    EXPECT_GE(glyph, U' ');
    EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F);
  }
}

TEST(Cp437, EveryUpperGlyphIsTypedBackAsItsOwnCode) {
  // A glyph listed twice would send a typed character to the wrong code.
  for (int code = 128; code < 256; ++code) {
    SCOPED_TRACE(code);
    const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(code)));
    // Stops the test before the next line reads an empty optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, code);
  }
}

TEST(Cp437, TypedCharactersOutsideTheSetHaveNoCode) {
  EXPECT_FALSE(UnicodeToCp437(U'\u20AC').has_value());  // euro
  EXPECT_FALSE(UnicodeToCp437(U'\u0153').has_value());  // oe ligature
  EXPECT_FALSE(UnicodeToCp437(U'\n').has_value());
  EXPECT_EQ(UnicodeToCp437(U'q'), 'q');
}

}  // namespace
}  // namespace korvanta
