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

// The panel's 34 filters by number, its eight steps, the 0.1-30 MHz dial,
// BFO 0-2000 Hz, the volume scale 0-63 and the normal widths of AM, USB,
// LSB and CW, written out here.
const ReceiverFacts kPanelFacts{
    {6000, 5700, 5400, 5100, 4800, 4500, 4200, 3900, 3600, 3300, 3000, 2850,
     2700, 2550, 2400, 2250, 2100, 1950, 1800, 1650, 1500, 1350, 1200, 1050,
     900,  750,  675,  600,  525,  450,  375,  330,  300,  8000},
    {10, 50, 100, 500, 1000, 5000, 10000, 100000},
    100'000,
    30'000'000,
    2000,
    63,
    {8000, 2400, 2400, 525}};

// Line for line against what rigctld -m 16003 (Hamlib's own driver for this
// receiver) answered on the simulated receiver; where the lines differ the
// panel has more (both VFOs, eight steps, 34 filters, AGC speeds, reading
// the VFO in use).
TEST(DumpState, DeclaresTheReceiverAsHamlibsDriverDoes) {
  const std::string text = DumpStateText(kPanelFacts);
  ASSERT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 81u);
  EXPECT_EQ(lines[0], "1");      // protocol version
  EXPECT_EQ(lines[1], "16003");  // model: Hamlib's RX-320
  EXPECT_EQ(lines[2], "0");      // ITU region
  // Hamlib: "... 0xf -1 -1 0x1 0x0": VFO A alone.
  EXPECT_EQ(lines[3], "100000.000000 30000000.000000 0xf -1 -1 0x3 0x0");
  EXPECT_EQ(lines[4], "0 0 0 0 0 0 0");  // end of the receive ranges
  EXPECT_EQ(lines[5], "0 0 0 0 0 0 0");  // and no transmit range
  std::size_t at = 6;
  // Hamlib: "0xf 10" alone.
  EXPECT_EQ(List(lines, at), (std::vector<std::string>{"0xf 10", "0xf 50", "0xf 100", "0xf 500",
                                                       "0xf 1000", "0xf 5000", "0xf 10000",
                                                       "0xf 100000"}));
  const std::vector<std::string> filters = List(lines, at);
  ASSERT_GE(filters.size(), 3u);
  EXPECT_EQ(filters[0], "0x1 8000");  // AM's normal width first
  EXPECT_EQ(filters[1], "0xc 2400");  // USB and LSB
  EXPECT_EQ(filters[2], "0x2 525");   // CW
  const std::vector<std::string> rest(lines.begin() + static_cast<long>(at), lines.end());
  EXPECT_EQ(rest, (std::vector<std::string>{
                      "0", "0", "2000", "0",  // RIT, XIT, IF shift, announces
                      "", "",                 // preamp, attenuator
                      "0x0", "0x0", "0x44020848", "0x20848", "0x0", "0x0",
                      "vfo_ops=0x0", "ptt_type=0x0", "targetable_vfo=0x0",
                      "has_set_vfo=0",  // a client's open never switches VFO
                      "has_get_vfo=1",  // Hamlib: 0; the panel has two
                      "has_set_freq=1", "has_get_freq=1", "has_set_conf=0", "has_get_conf=0",
                      "has_power2mW=0", "has_mW2power=0",
                      "timeout=1000",  // Hamlib: 200
                      "rig_model=16003", "rigctld_version=KORVANTA",
                      "agc_levels=2=FAST 3=SLOW 5=MEDIUM",  // Hamlib: none
                      "done"}));
}

TEST(DumpState, EveryFilterOnceForEachMode) {
  const std::vector<std::string> lines = Lines(DumpStateText(kPanelFacts));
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

}  // namespace
}  // namespace korvanta::net
