// The settings file's item stream: where items end, what a line end is.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "state/settings_items.h"

namespace korvanta {
namespace {

// Reads short byte strings item by item and checks where each item ends. A case lists its requests
// in order, because the caller decides for each item whether it is read as a number or as text,
// and the same bytes can end differently for the two. A wrong end shows in the items after it as
// well.
struct Want {
  char kind;                        // 'N' number item, 'T' text item
  std::optional<std::string> item;  // nullopt: the file has ended
};

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Want> items;
};

TEST(SettingsItems, ItemsEndWhereTheReadingRulesSay) {
  const std::vector<Case> cases = {
      {"comma and quotes", "1.39,\"A\"", {{'N', "1.39"}, {'T', "A"}, {'N', std::nullopt}}},
      {"blanks around a number", "  12  ,x", {{'N', "12"}, {'T', "x"}}},
      {"a blank ends a number, the next char starts an item",
       "12 34,5",
       {{'N', "12"}, {'N', "34"}, {'N', "5"}, {'N', std::nullopt}}},
      {"each empty line is one empty item",
       "\r\n\r\n",
       {{'N', ""}, {'N', ""}, {'N', std::nullopt}}},
      {"a lone line feed is dropped", "ab\ncd\r\nef", {{'T', "abcd"}, {'T', "ef"}}},
      {"a lone line feed inside a number", "1\n2,3", {{'N', "12"}, {'N', "3"}}},
      {"CR alone is a line end", "1\r2", {{'N', "1"}, {'N', "2"}}},
      {"quoted text keeps commas and line ends",
       "\"a,b\r\nc\" , d",
       {{'T', "a,b\r\nc"}, {'T', "d"}}},
      {"unquoted text loses its trailing blanks", "  name  \r\nx", {{'T', "name"}, {'T', "x"}}},
      {"no closing quote runs to the end", "\"open,1\r\n", {{'T', "open,1\r\n"}, {'T', std::nullopt}}},
      {"text after a closing quote starts the next item",
       "\"x\"y,z",
       {{'T', "x"}, {'T', "y"}, {'T', "z"}}},
      {"blanks only: the file has ended", "   ", {{'N', std::nullopt}}},
      {"a quote inside unquoted text is kept", "a\"b,c", {{'T', "a\"b"}, {'T', "c"}}},
      {"letters in a number item stay in its text", "9.58xyz,1", {{'N', "9.58xyz"}, {'N', "1"}}},
  };
  for (const Case& c : cases) {
    // One reader serves the whole case, since it holds the place reached in the bytes.
    SettingsItemReader reader(c.bytes);
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      const Want& want = c.items[i];
      const auto got = want.kind == 'N' ? reader.NumberItem() : reader.TextItem();
      // The optionals are compared whole, which keeps an empty item apart from the end of the
      // file: two CR LF pairs give two empty strings and only then nullopt.
      EXPECT_EQ(got, want.item) << c.name << ", item " << i + 1;
    }
  }
}

}  // namespace
}  // namespace korvanta
