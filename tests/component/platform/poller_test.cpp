// The one wait: sources on pipes, the before-sleep hook, timers, and waits
// inside handlers. Real descriptors and the real clock, with bounds far above
// what each case needs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/wait/poller.h"

namespace korvanta {
namespace {

class Pipe {
 public:
  Pipe() {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    read_ = fds[0];
    write_ = fds[1];
  }
  ~Pipe() {
    ::close(read_);
    if (write_ >= 0) ::close(write_);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int read_end() const { return read_; }
  void Put(char c = 'x') const { ASSERT_EQ(::write(write_, &c, 1), 1); }
  std::string Take() const {
    char buffer[64];
    const ssize_t n = ::read(read_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }
  void CloseWriteEnd() {
    ::close(write_);
    write_ = -1;
  }

 private:
  int read_ = -1;
  int write_ = -1;
};

constexpr std::int64_t kLongMs = 5000;  // a bound no passing case comes near

TEST(Poller, TheHookRunsBeforeTheWaitSleeps) {
  // The hook makes the source ready: only a hook that ran before poll() slept
  // lets this wait end at once instead of at its bound.
  Poller poller;
  Pipe pipe;
  std::vector<std::string> order;
  Poller::Source source = poller.Add(pipe.read_end(), POLLIN, [&](short) {
    order.push_back("ready:" + pipe.Take());
  });
  poller.SetBeforeSleep([&] {
    order.push_back("hook");
    pipe.Put('p');
  });
  const std::int64_t start = poller.NowMs();
  EXPECT_TRUE(poller.WaitUntil([&] { return !order.empty() && order.back() != "hook"; }, kLongMs));
  EXPECT_LT(poller.NowMs() - start, kLongMs / 2);
  EXPECT_EQ(order, (std::vector<std::string>{"hook", "ready:p"}));
}

TEST(Poller, ALookThatCannotSleepDoesNotRunTheHookAndEveryLaterSleepDoes) {
  Poller poller;
  Pipe pipe;
  int hooks = 0;
  int served = 0;
  Poller::Source source = poller.Add(pipe.read_end(), POLLIN, [&](short) {
    pipe.Take();
    ++served;
  });
  poller.SetBeforeSleep([&] { ++hooks; });
  pipe.Put();
  EXPECT_TRUE(poller.WaitOnce(0));
  EXPECT_EQ(served, 1);
  EXPECT_EQ(hooks, 0);
  // A wait that wakes twice sleeps twice: the hook runs before each sleep, so
  // what a source changed in between is painted too.
  pipe.Put();
  EXPECT_TRUE(poller.WaitOnce(kLongMs));
  pipe.Put();
  EXPECT_TRUE(poller.WaitOnce(kLongMs));
  EXPECT_EQ(served, 3);
  EXPECT_EQ(hooks, 2);
}

TEST(Poller, EventsDecideWhetherTheDescriptorIsWatched) {
  Poller poller;
  Pipe pipe;
  short seen = 0;
  Poller::Source source = poller.Add(pipe.read_end(), 0, [&](short revents) { seen = revents; });
  pipe.Put();
  EXPECT_FALSE(poller.WaitUntil([&] { return seen != 0; }, 50)) << "asked for nothing";
  {
    const PollInterest reading(source, POLLIN);
    EXPECT_EQ(source.events(), POLLIN);
    EXPECT_TRUE(poller.WaitUntil([&] { return seen != 0; }, kLongMs));
  }
  EXPECT_EQ(source.events(), 0);
  EXPECT_EQ(seen, POLLIN);
  // A hang-up comes whatever was asked, once the descriptor is watched.
  pipe.Take();
  pipe.CloseWriteEnd();
  seen = 0;
  source.SetEvents(POLLIN);
  EXPECT_TRUE(poller.WaitUntil([&] { return seen != 0; }, kLongMs));
  EXPECT_NE(seen & POLLHUP, 0);
}

TEST(Poller, AWaitInsideAHandlerServesTheOthersButNeverItsOwnSource) {
  Poller poller;
  Pipe first;
  Pipe second;
  int first_calls = 0;
  int second_calls = 0;
  bool nested_done = false;
  Poller::Source other = poller.Add(second.read_end(), POLLIN, [&](short) {
    second.Take();
    ++second_calls;
  });
  Poller::Source source = poller.Add(first.read_end(), POLLIN, [&](short) {
    ++first_calls;
    // Still readable (nothing taken yet): an inner wait that polled this
    // source would enter this handler again.
    second.Put();
    nested_done = poller.WaitUntil([&] { return second_calls > 0; }, kLongMs);
    first.Take();
  });
  first.Put();
  EXPECT_TRUE(poller.WaitUntil([&] { return nested_done; }, kLongMs));
  EXPECT_EQ(first_calls, 1);
  EXPECT_EQ(second_calls, 1);
}

TEST(Poller, AHandlerMayRemoveItsOwnSourceAndAddOthers) {
  Poller poller;
  Pipe pipe;
  Pipe later;
  int later_calls = 0;
  Poller::Source added;
  Poller::Source source;
  source = poller.Add(pipe.read_end(), POLLIN, [&](short) {
    source.Reset();
    added = poller.Add(later.read_end(), POLLIN, [&](short) {
      later.Take();
      ++later_calls;
    });
  });
  pipe.Put();
  EXPECT_TRUE(poller.WaitOnce(kLongMs));
  EXPECT_FALSE(source);
  later.Put();
  EXPECT_TRUE(poller.WaitUntil([&] { return later_calls == 1; }, kLongMs));
  // The removed source is watched no more, readable as it still is.
  EXPECT_FALSE(poller.WaitUntil([] { return false; }, 30));
}

TEST(Poller, ATimerRunsEveryPeriodAndNoWaitSleepsPastIt) {
  Poller poller;
  std::vector<std::int64_t> runs;
  const std::int64_t start = poller.NowMs();
  Poller::Timer timer = poller.AddTimer(100, [&] { runs.push_back(poller.NowMs() - start); });
  // One wait without a limit still wakes for the timer.
  EXPECT_TRUE(poller.WaitUntil([&] { return runs.size() == 3; }, kLongMs));
  ASSERT_EQ(runs.size(), 3u);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_GE(runs[i], static_cast<std::int64_t>(100 * (i + 1))) << i;
  }
  timer.Reset();
  EXPECT_FALSE(poller.WaitUntil([&] { return runs.size() > 3; }, 250));
}

}  // namespace
}  // namespace korvanta
