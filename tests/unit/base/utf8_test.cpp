// The one UTF-8 reading: what the front of some bytes is, and how many bytes
// it takes. Worked out by hand from the encoding's table.
#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"

namespace korvanta {
namespace {

using Kind = Utf8Sequence::Kind;

TEST(Utf8, TheFrontOfSomeBytes) {
  struct Case {
    std::string bytes;
    Kind kind;
    char32_t character;  // for a character
    std::size_t length;
  } cases[] = {
      {"A", Kind::kCharacter, U'A', 1},
      {"\x7F", Kind::kCharacter, 0x7F, 1},
      {"\xC3\xA9rest", Kind::kCharacter, 0xE9, 2},
      {"\xE2\x82\xAC", Kind::kCharacter, 0x20AC, 3},
      {"\xF4\x8F\xBF\xBF", Kind::kCharacter, 0x10FFFF, 4},
      {"\x80", Kind::kInvalid, 0, 1},              // a stray continuation byte
      {"\xC1\xBF", Kind::kInvalid, 0, 1},          // a lead only overlong forms have
      {"\xF5\x80\x80\x80", Kind::kInvalid, 0, 1},  // past the last plane
      {"\xE2\x41", Kind::kInvalid, 0, 1},          // cut short by a new character
      {"\xF0\x9F\x93" "A", Kind::kInvalid, 0, 3},
      {"\xE0\x9F\xBF", Kind::kInvalid, 0, 3},      // overlong
      {"\xF0\x8F\xBF\xBF", Kind::kInvalid, 0, 4},  // overlong
      {"\xED\xA0\x80", Kind::kInvalid, 0, 3},      // a surrogate
      {"\xF4\x90\x80\x80", Kind::kInvalid, 0, 4},  // past U+10FFFF
      {"\xE2", Kind::kUnfinished, 0, 1},
      {"\xF0\x9F\x93", Kind::kUnfinished, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const Utf8Sequence s = Utf8At(c.bytes);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.length, c.length);
    if (c.kind == Kind::kCharacter) {
      EXPECT_EQ(static_cast<std::uint32_t>(s.character), static_cast<std::uint32_t>(c.character));
    }
  }
}

TEST(Utf8, WritesTheShortestForm) {
  struct Case {
    char32_t character;
    const char* bytes;
  } cases[] = {
      {U'A', "A"},          {0x7F, "\x7F"},         {0x80, "\xC2\x80"},         {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    AppendUtf8(out, c.character);
    EXPECT_EQ(out, std::string("x") + c.bytes);
  }
}

}  // namespace
}  // namespace korvanta
