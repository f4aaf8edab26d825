// The plain letters for letters with marks, worked out by hand from the
// Unicode charts.
#include <gtest/gtest.h>

#include <string_view>

#include "base/nearest_ascii.h"

namespace korvanta {
namespace {

TEST(NearestAscii, LettersLigaturesPunctuationAndNone) {
  struct Case {
    char32_t character;
    std::string_view letters;
  } cases[] = {
      {0x00C0, "A"},   {0x00C5, "A"},  {0x00C6, "AE"}, {0x00D7, "x"},   {0x00D8, "O"},
      {0x00DE, "TH"},  {0x00DF, "ss"}, {0x00E6, "ae"}, {0x00F0, "d"},   {0x00F7, "/"},
      {0x00FE, "th"},  {0x00FF, "y"},  {0x0100, "A"},  {0x0131, "i"},   {0x0132, "IJ"},
      {0x0133, "ij"},  {0x0138, "k"},  {0x0141, "L"},  {0x0149, "n"},   {0x0151, "o"},
      {0x0152, "OE"},  {0x0153, "oe"}, {0x0178, "Y"},  {0x017E, "z"},   {0x017F, "s"},
      {0x00A0, " "},   {0x2018, "'"},  {0x201D, "\""}, {0x2014, "-"},   {0x2026, "..."},
      // None: below the letters, past Extended-A, marks, other scripts.
      {0x00BF, ""},    {0x0180, ""},   {0x0301, ""},   {0x0416, ""},    {0x5317, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    EXPECT_EQ(NearestAscii(c.character), c.letters);
  }
}

TEST(NearestAscii, CombiningMarksAreTheirOwnBlock) {
  EXPECT_FALSE(IsCombiningMark(0x02FF));
  EXPECT_TRUE(IsCombiningMark(0x0300));
  EXPECT_TRUE(IsCombiningMark(0x036F));
  EXPECT_FALSE(IsCombiningMark(0x0370));
}

}  // namespace
}  // namespace korvanta
