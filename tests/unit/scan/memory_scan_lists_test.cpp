// The memory scan's inputs and outputs in text: the LIST of memories, the
// open level in S-units, a hit as a CSV line and the time on the air.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/hit_list.h"
#include "scan/memory_list.h"

namespace korvanta::scan {
namespace {

// Each test feeds literal text or values to one of the scan's parsers or formatters and compares
// the result exactly. The steps build on each other: a typed list becomes memory numbers, the
// numbers select channels from a bank, and a stop on a channel is written as a CSV line or summed
// per memory. Parsers signal refusal with an empty optional, and the two that take a problem
// string explain it there.
TEST(MemoryScanLists, MemoryNumbersAndRanges) {
  struct Case {
    std::string text;
    std::vector<int> numbers;  // empty: refused
  };
  // 0 and 100 sit just outside the accepted range, and 2147483648 is one past the largest 32-bit
  // int, so an overflowing number must be refused, not wrapped.
  const std::vector<Case> cases = {
      {"1", {1}},
      {"1-5", {1, 2, 3, 4, 5}},
      {"9,3-4,12", {9, 3, 4, 12}},        // the order given
      {"3-5,4,5-6", {3, 4, 5, 6}},        // each once
      {"99", {99}},
      {"0", {}},
      {"100", {}},
      {"5-3", {}},
      {"1,,2", {}},
      {"1-", {}},
      {"-3", {}},
      {"a", {}},
      {"", {}},
      {"2147483648", {}},
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<std::vector<int>> got = ParseMemoryList(c.text, problem);
    if (c.numbers.empty()) {
      EXPECT_FALSE(got) << c.text;
      EXPECT_NE(problem.find("is not a memory number (1 to 99) or a range of them (3-7)"), std::string::npos);
    } else {
      ASSERT_TRUE(got) << c.text << ": " << problem;
      EXPECT_EQ(*got, c.numbers) << c.text;
    }
  }
  EXPECT_TRUE(LooksLikeMemoryList("1-5,9"));
  EXPECT_FALSE(LooksLikeMemoryList("--open"));
  EXPECT_FALSE(LooksLikeMemoryList("-3"));
  EXPECT_FALSE(LooksLikeMemoryList("9.58"));  // a frequency is not a list
}

TEST(MemoryScanLists, PickingFromTheBank) {
  const std::vector<Channel> bank = {{1, "ONE", 5'950'000}, {2, "TWO", 6'070'000}, {3, "", 7'325'000}};
  std::string problem;
  // The result follows the order asked for, not the bank's: memory 3 comes first, then 1.
  const std::optional<std::vector<Channel>> picked = PickChannels(bank, {3, 1}, problem);
  ASSERT_TRUE(picked);
  ASSERT_EQ(picked->size(), 2u);
  EXPECT_EQ((*picked)[0].hz, 7'325'000);
  EXPECT_EQ((*picked)[1].name, "ONE");
  // One missing number refuses the whole pick, although memory 2 exists.
  EXPECT_FALSE(PickChannels(bank, {2, 4}, problem));
  EXPECT_EQ(problem, "there is no memory 4 (the memories are 1 to 3)");
}

TEST(MemoryScanLists, OpenLevelInSUnits) {
  struct Case {
    std::string text;
    std::optional<double> db;
  };
  // An S-unit is 6 dB counted from S9, so S7 is (7 - 9) * 6 = -12. A "+" part is accepted only
  // after S9.
  const std::vector<Case> cases = {
      {"S9", 0},    {"S7", -12},      {"s1", -48},    {"S0", -54},      {"S9+10", 10},
      {"S9+0", 0},  {"S8+5", std::nullopt}, {"S10", std::nullopt}, {"S", std::nullopt}, {"S-1", std::nullopt},
      {"S9+", std::nullopt}, {"S9+200", std::nullopt}, {"-12", std::nullopt}, {"S7.5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SUnitsToDb(c.text), c.db) << c.text;
}

class OneStation : public StationNames {
 public:
  // Both times are ignored. The name holds a comma and quotes, so its CSV field has to be quoted.
  std::string NameAt(std::int64_t hz, std::int64_t, std::int64_t) const override {
    return hz == 9'410'000 ? "BBC, \"World\"" : "";
  }
};

TEST(MemoryScanLists, AHitAsACsvLineAndTheTimeOnTheAir) {
  Hit hit;
  hit.channel = {12, "BBC WS", 9'410'000};
  hit.start_utc_ms = 1'798'935'600'000;  // 2027-01-03T00:20:00Z (date -u -d)
  hit.end_utc_ms = 1'798'935'662'400;    // 62.4 s later
  hit.peak_db = 6.4;
  // The mean prints as -3.0, yet its S-unit is rounded down: 9 - 2.96 / 6 is about 8.5, giving S8.
  hit.mean_db = -2.96;
  EXPECT_EQ(HitListHeader(false), "utc_start,utc_end,memory,name,frequency_hz,peak_db,peak_s,mean_db,mean_s\r\n");
  EXPECT_EQ(HitListHeader(true),
            "utc_start,utc_end,memory,name,frequency_hz,peak_db,peak_s,mean_db,mean_s,station\r\n");
  EXPECT_EQ(HitLine(hit, nullptr),
            "2027-01-03T00:20:00.000Z,2027-01-03T00:21:02.400Z,12,BBC WS,9410000,6.4,S9+6,-3.0,S8\r\n");
  const OneStation names;
  EXPECT_EQ(HitLine(hit, &names), "2027-01-03T00:20:00.000Z,2027-01-03T00:21:02.400Z,12,BBC WS,9410000,6.4,"
                                  "S9+6,-3.0,S8,\"BBC, \"\"World\"\"\"\r\n");
  // Two stops on memory 12 add up to 62.4 + 30 = 92.4 s, shown as 1:32, and the higher peak, 12,
  // is kept.
  Hit again = hit;
  again.start_utc_ms += 100'000;
  again.end_utc_ms = again.start_utc_ms + 30'000;
  again.peak_db = 12;
  Hit other;
  other.channel = {3, "", 7'325'000};
  other.start_utc_ms = 0;
  other.end_utc_ms = 3'723'000;
  other.peak_db = -20;
  EXPECT_EQ(TimeOnAirSummary({hit, other, again}),
            (std::vector<std::string>{"   3 7.32500 MHz  1 stop  1:02:03 on the air (peak S5)",
                                      "  12 BBC WS 9.41000 MHz  2 stops  1:32 on the air (peak S9+12)"}));
}

}  // namespace
}  // namespace korvanta::scan
