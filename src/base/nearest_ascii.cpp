#include "base/nearest_ascii.h"

#include <array>

namespace korvanta {
namespace {

// A run of code points from `first`, one ASCII letter each ('\0' where a
// single letter will not do: see kMultiLetter).
struct Run {
  char32_t first;
  std::string_view letters;
};

// Latin-1's letters (U+00C0-U+00FF) and Latin Extended-A (U+0100-U+017F),
// each as its base letter.
constexpr std::array<Run, 2> kRuns = {{
    // À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    // à á â ã ä å æ ç è é ê ë ì í î ï ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    {0x00C0, std::string_view("AAAAAA\0CEEEEIIIIDNOOOOOxOUUUUY\0\0"
                              "aaaaaa\0ceeeeiiiidnooooo\0ouuuuy\0y", 64)},
    {0x0100, std::string_view("AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi\0\0JjKkk"
                              "LlLlLlLlLlNnNnNnnNnOoOoOo\0\0RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs", 128)},
}};

struct Multi {
  char32_t character;
  std::string_view letters;
};

constexpr std::array<Multi, 18> kMultiLetter = {{
    {0x00C6, "AE"}, {0x00DE, "TH"}, {0x00DF, "ss"}, {0x00E6, "ae"}, {0x00FE, "th"},
    {0x0132, "IJ"}, {0x0133, "ij"}, {0x0152, "OE"}, {0x0153, "oe"},
    // Punctuation word processors put in.
    {0x2018, "'"}, {0x2019, "'"}, {0x201C, "\""}, {0x201D, "\""}, {0x2013, "-"}, {0x2014, "-"},
    {0x2026, "..."},
    // ASCII lacks them (code page 437 has them).
    {0x00A0, " "}, {0x00F7, "/"},
}};

}  // namespace

bool IsCombiningMark(char32_t character) { return character >= 0x0300 && character <= 0x036F; }

std::string_view NearestAscii(char32_t character) {
  for (const Multi& m : kMultiLetter) {
    if (m.character == character) return m.letters;
  }
  for (const Run& run : kRuns) {
    if (character < run.first || character - run.first >= run.letters.size()) continue;
    const std::size_t at = character - run.first;
    if (run.letters[at] == '\0') return {};
    return run.letters.substr(at, 1);
  }
  return {};
}

}  // namespace korvanta
