// Bytes on a 1200 bit/s line fall due one byte time (8.333 ms) apart.
#include <gtest/gtest.h>

#include "paced_queue.h"

namespace korvanta::sim {
namespace {

using std::chrono::microseconds;

TEST(PacedQueue, EachByteIsDueOneByteTimeAfterTheOneBefore) {
  PacedQueue q;
  const auto t0 = LineClock::now();
  q.Push("abc", t0);
  EXPECT_EQ(q.NextDue(), t0 + microseconds(8333));
  EXPECT_EQ(q.TakeDue(t0), "");
  EXPECT_EQ(q.TakeDue(t0 + microseconds(8332)), "");
  EXPECT_EQ(q.TakeDue(t0 + microseconds(8333)), "a");
  EXPECT_EQ(q.NextDue(), t0 + microseconds(16666));
  EXPECT_EQ(q.TakeDue(t0 + microseconds(30000)), "bc");
  EXPECT_TRUE(q.empty());
  EXPECT_FALSE(q.NextDue().has_value());
}

TEST(PacedQueue, BytesPushedWhileTheLineIsBusyQueueBehind) {
  PacedQueue q;
  const auto t0 = LineClock::now();
  q.Push("ab", t0);
  q.Push("c", t0 + microseconds(1000));  // line busy until t0 + 16666
  EXPECT_EQ(q.TakeDue(t0 + microseconds(24998)), "ab");
  EXPECT_EQ(q.TakeDue(t0 + microseconds(24999)), "c");
  // After an idle spell the next byte takes one byte time from its push.
  const auto t1 = t0 + microseconds(100000);
  q.Push("d", t1);
  EXPECT_EQ(q.NextDue(), t1 + microseconds(8333));
}

TEST(PacedQueue, ZeroByteTimeDeliversAtOnce) {
  PacedQueue q(microseconds(0));
  const auto t0 = LineClock::now();
  q.Push(std::string("\0\r\x58", 3), t0);
  EXPECT_EQ(q.TakeDue(t0), std::string("\0\r\x58", 3));
}

TEST(PacedQueue, ClearForgetsQueuedBytesAndTheBusyLine) {
  PacedQueue q;
  const auto t0 = LineClock::now();
  q.Push("abcdef", t0);
  q.Clear();
  EXPECT_TRUE(q.empty());
  q.Push("g", t0);
  EXPECT_EQ(q.NextDue(), t0 + microseconds(8333));
}

}  // namespace
}  // namespace korvanta::sim
