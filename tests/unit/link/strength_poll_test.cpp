// The signal-strength answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/run_time_error.h"
#include "link/strength_poll.h"

namespace korvanta {
namespace {

using namespace std::string_literals;

// Checks how a poll answer becomes a number: the byte after the first X counts 128 and the next
// one 1, so 01 02 gives 130. Without an X there is no value, while an X with nothing behind it
// gives 0.
TEST(StrengthValue, FromTheBytesAfterTheFirstX) {
  struct Case {
    const char* name;
    std::string answer;
    std::optional<float> value;
  };
  const Case cases[] = {
      {"no_x", "Z\rZ\r", std::nullopt},
      {"x_last", "Z\rX", 0.0f},
      {"one_byte_serves_as_both", "X\x01", 129.0f},
      {"two_bytes", "X\x01\x02\rZ\r", 130.0f},
      {"zero_bytes", "X\0\0\r"s, 0.0f},
      {"largest", "Z\rX\xff\xff\r", 32895.0f},
      // The data byte 0x58 is not the "X" that counts: 88 x 128 + 1.
      {"data_byte_is_x", "X\x58\x01\r", 11265.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StrengthValue(c.answer), c.value);
  }
}

// Completeness goes by position: the CR must be the third byte after the X. In X 01 CR the CR
// stands in the second data byte's place.
TEST(StrengthValue, CompleteReplyIsXTwoBytesCarriageReturn) {
  EXPECT_TRUE(HoldsCompleteReply("X\x01\x02\r"));
  EXPECT_TRUE(HoldsCompleteReply("X\r\r\r"));  // data bytes may be CRs
  EXPECT_TRUE(HoldsCompleteReply("\rX\0\0\r"s));
  EXPECT_FALSE(HoldsCompleteReply("X\x01\x02"));
  EXPECT_FALSE(HoldsCompleteReply("X\x01\r"));
  EXPECT_FALSE(HoldsCompleteReply("Z\r\r\r"));
}

}  // namespace
}  // namespace korvanta
