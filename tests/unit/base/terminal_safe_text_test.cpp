// Outside text as a terminal gets it; expected bytes worked out by hand from
// the UTF-8 and Windows-1252 tables.
#include <gtest/gtest.h>

#include "base/terminal_safe_text.h"

namespace korvanta {
namespace {

TEST(TerminalSafeText, OutsideTextShowsAsTextAndNeverAsAControl) {
  struct Case {
    const char* raw;
    const char* printable;
  } cases[] = {
      {"plain", "plain"},
      {"R\xE9veil", "R\xC3\xA9veil"},                // Latin-1 é
      {"\x80 \x93quoted\x94", "\xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D"},  // Windows-1252
      {"M\xC3\xBCnchen", "M\xC3\xBCnchen"},          // UTF-8 kept
      {"a\x1B[31mb\tc\x7F", "a?[31mb?c?"},
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},              // overlong UTF-8: not UTF-8, so 8-bit
      {"\x81", "?"},                                 // a hole in Windows-1252
      {"\xE2\x80\xAE", "?"},                         // right-to-left override
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(TerminalSafeText(c.raw), c.printable);
  }
}

// The 8-bit controls: CSI (0x9B) as a UTF-8 character is a control, as a
// Windows-1252 byte it is the single right angle quote, which is text.
TEST(TerminalSafeText, EightBitControlsAndHiddenMarks) {
  struct Case {
    const char* raw;
    const char* shown;
  } cases[] = {
      {"a\xC2\x9B" "31mb", "a?31mb"},                  // U+009B CSI
      {"a\x9B" "31mb", "a\xE2\x80\xBA" "31mb"},         // 1252 0x9B: U+203A
      {"\xE2\x81\xA6x\xE2\x81\xA9", "?x?"},           // isolates U+2066, U+2069
      {"\xEF\xBB\xBFtext", "?text"},                  // byte order mark
      {"\xE2\x80\x8B", "?"},                          // zero width space
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // a surrogate: not UTF-8
      {"\xF0\x9F\x93\xBB", "\xF0\x9F\x93\xBB"},           // U+1F4FB, kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(TerminalSafeText(c.raw), c.shown);
  }
}

}  // namespace
}  // namespace korvanta
