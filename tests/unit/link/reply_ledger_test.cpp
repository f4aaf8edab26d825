// Which strength query each reply on the line answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/reply_ledger.h"

namespace korvanta {
namespace {

using namespace std::string_literals;

struct Got {
  float value;
  std::uint64_t setup;
  std::uint64_t query;
  bool operator==(const Got&) const = default;
};

// Queries sent under the set-ups given, then the bytes, in pieces as the
// line may hand them over.
struct Case {
  const char* name;
  std::vector<std::uint64_t> queries;  // the set-up number of each
  std::vector<std::string> pieces;
  std::vector<Got> readings;
  bool in_doubt;
  std::size_t outstanding;
};

TEST(ReplyLedger, EachReplyIsTheNextQuerysInTheOrderAsked) {
  const Case cases[] = {
      {"one_reply_and_the_second_crs_z", {7}, {"X\x01\x02\rZ\r"}, {{130, 7, 1}}, false, 0},
      // A resend's six second CRs are answered before the query's reply.
      {"resend_zs_ahead", {3}, {"Z\rZ\rZ\rZ\rZ\rZ\r", "X\x9c\x29\r", "Z\r"}, {{20009, 3, 1}}, false, 0},
      // Two queries asked before any reply: the first reply is the first's
      // (the old set-up's), the second the second's.
      {"two_in_flight", {1, 2}, {"X\x10\x00\rZ\rX\x20\x00\rZ\r"s}, {{2048, 1, 1}, {4096, 2, 2}}, false, 0},
      // Data bytes that are CR or "X" are cut by position, not read as ends.
      {"data_bytes_cr_and_x", {1, 1}, {"X\r\r\rZ\rX", "X", "X\rZ\r"}, {{1677, 1, 1}, {11352, 1, 2}}, false, 0},
      {"split_in_the_middle", {4}, {"X\x01", "\x02", "\r"}, {{130, 4, 1}}, false, 0},
      {"reply_not_whole_yet", {4}, {"Z\rX\x01\x02"}, {}, false, 1},
      // The receiver's other lines answer no query.
      {"banner_id_and_blank", {2}, {"DSP START\r\rVER 1066\rX\0\0\r"s}, {{0, 2, 1}}, false, 0},
      // A reply nobody asked for: the count is off, nothing counts.
      {"reply_without_query", {}, {"X\x01\x02\r"}, {}, true, 0},
      {"reply_beyond_the_queries", {5}, {"X\x01\x02\rX\x03\x04\r"}, {{130, 5, 1}}, true, 0},
      // Junk before the reply leaves the order in doubt: not taken.
      {"junk_line_ahead", {5}, {"\x01\x02\rX\x01\x02\r"}, {}, true, 0},
      {"x_without_its_cr", {5}, {"X\x01\x02\x03\rX\x01\x02\r"}, {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyLedger ledger;
    for (const std::uint64_t setup : c.queries) ledger.QuerySent(setup);
    std::vector<Got> got;
    for (const std::string& piece : c.pieces) {
      ledger.Feed(piece);
      for (const StrengthReading& r : ledger.TakeReadings()) got.push_back({r.value, r.setup, r.query});
    }
    EXPECT_EQ(got, c.readings);
    EXPECT_EQ(ledger.InDoubt(), c.in_doubt);
    EXPECT_EQ(ledger.Outstanding(), c.outstanding);
  }
}

TEST(ReplyLedger, AGivenUpQueryMakesLateRepliesCountForNothingUntilARestart) {
  ReplyLedger ledger;
  const std::uint64_t first = ledger.QuerySent(1);
  EXPECT_FALSE(ledger.Answered(first));
  ledger.GiveUpOutstanding();
  EXPECT_TRUE(ledger.Answered(first));
  EXPECT_TRUE(ledger.InDoubt());
  // The late reply would otherwise be taken for the next query's.
  const std::uint64_t second = ledger.QuerySent(2);
  ledger.Feed("X\x01\x02\r");
  EXPECT_TRUE(ledger.TakeReadings().empty());
  // Once the line is emptied, the count starts again.
  ledger.Restart();
  EXPECT_TRUE(ledger.Answered(second));
  EXPECT_FALSE(ledger.InDoubt());
  const std::uint64_t third = ledger.QuerySent(3);
  ledger.Feed("X\x05\x06\r");
  const auto readings = ledger.TakeReadings();
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings.front().query, third);
  EXPECT_EQ(readings.front().setup, 3u);
  EXPECT_EQ(readings.front().value, 5 * 128 + 6);
}

}  // namespace
}  // namespace korvanta
