// The dump_state text, read back the way a client reads it: fixed lines,
// then lists that end with "0 0", then the masks, then key=value lines.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "net/dump_state.h"

namespace korvanta::net {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Lines from `at` up to the "0 0" that ends a list; `at` moves past it.
std::vector<std::string> List(const std::vector<std::string>& lines, std::size_t& at) {
  std::vector<std::string> list;
  while (at < lines.size() && lines[at] != "0 0") list.push_back(lines[at++]);
  ++at;
  return list;
}

TEST(DumpState, DeclaresTheReceiverInTheDummyRigsLayout) {
  const std::string text = DumpStateText(false);
  ASSERT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 65u);
  EXPECT_EQ(lines[0], "1");  // protocol version
  EXPECT_EQ(lines[1], "2");  // model
  EXPECT_EQ(lines[2], "0");  // ITU region
  EXPECT_EQ(lines[3], "100000.000000 30000000.000000 0xf -1 -1 0x3 0x1");
  EXPECT_EQ(lines[4], "0 0 0 0 0 0 0");  // end of the receive ranges
  EXPECT_EQ(lines[5], "0 0 0 0 0 0 0");  // and no transmit range
  std::size_t at = 6;
  EXPECT_EQ(List(lines, at), (std::vector<std::string>{"0xf 10", "0xf 50", "0xf 100", "0xf 500",
                                                       "0xf 1000", "0xf 5000", "0xf 10000",
                                                       "0xf 100000"}));
  const std::vector<std::string> filters = List(lines, at);
  ASSERT_GE(filters.size(), 3u);
  EXPECT_EQ(filters[0], "0x1 8000");  // AM's normal width first
  EXPECT_EQ(filters[1], "0xc 2400");  // USB and LSB
  EXPECT_EQ(filters[2], "0x2 525");   // CW
  const std::vector<std::string> rest(lines.begin() + static_cast<long>(at), lines.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"0", "0", "0", "0", "", "", "0x0", "0x0",
                                            "0x44020808", "0x20808", "0x0", "0x0"}));
}

TEST(DumpState, EveryFilterOnceForEachMode) {
  const std::vector<std::string> lines = Lines(DumpStateText(false));
  std::size_t at = 6;
  List(lines, at);  // tuning steps
  std::map<int, int> modes_by_width;  // OR of the mode bits given for it
  for (const std::string& line : List(lines, at)) {
    std::istringstream in(line);
    unsigned bits = 0;
    int width = 0;
    in >> std::hex >> bits >> std::dec >> width;
    ASSERT_FALSE(in.fail()) << line;
    EXPECT_EQ(modes_by_width[width] & static_cast<int>(bits), 0) << "twice: " << line;
    modes_by_width[width] |= static_cast<int>(bits);
  }
  const int widths[] = {8000, 6000, 5700, 5400, 5100, 4800, 4500, 4200, 3900, 3600, 3300, 3000,
                        2850, 2700, 2550, 2400, 2250, 2100, 1950, 1800, 1650, 1500, 1350, 1200,
                        1050, 900,  750,  675,  600,  525,  450,  375,  330,  300};
  EXPECT_EQ(modes_by_width.size(), std::size(widths));
  for (const int width : widths) EXPECT_EQ(modes_by_width[width], 0xf) << width;
}

TEST(DumpState, KeyLinesOnlyForAClientThatAskedChkVfo) {
  const std::string plain = DumpStateText(false);
  const std::string keyed = DumpStateText(true);
  ASSERT_EQ(keyed.substr(0, plain.size()), plain);
  const std::vector<std::string> keys = Lines(keyed.substr(plain.size()));
  ASSERT_EQ(keys.size(), 16u);
  EXPECT_EQ(keys.front(), "vfo_ops=0x0");
  EXPECT_EQ(keys.back(), "done");
  std::map<std::string, std::string> values;
  for (const std::string& line : keys) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  EXPECT_EQ(values["ptt_type"], "0x0");
  EXPECT_EQ(values["targetable_vfo"], "0x0");
  EXPECT_EQ(values["has_set_freq"], "1");
  EXPECT_EQ(values["has_power2mW"], "0");
  EXPECT_EQ(values["timeout"], "1000");
  EXPECT_EQ(values["agc_levels"], "2=FAST 3=SLOW 5=MEDIUM");
}

}  // namespace
}  // namespace korvanta::net
