// The one wait: sources on pipes, the before-sleep hook, due work, and the
// refusal of waits inside handlers. Real descriptors and the real clock,
// with bounds far above what each case needs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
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

// Handlers never wait: a wait begun inside a source's handler or a work's
// run is a fault of the program, refused at once.
TEST(Poller, AWaitInsideAHandlerOrAWorksRunIsRefused) {
  struct Waiting : DueWork {
    std::function<void()> in_run;
    std::int64_t MsUntilDue() override { return 0; }
    void RunDue() override {
      if (in_run) in_run();
    }
  };
  const struct {
    const char* what;
    bool in_handler;  // else in the work's run
    std::function<void(Poller&)> wait;
  } cases[] = {
      {"a look in a handler", true, [](Poller& p) { p.WaitOnce(0); }},
      {"a wait in a handler", true, [](Poller& p) { p.WaitUntil([] { return false; }, kLongMs); }},
      {"a look in a run", false, [](Poller& p) { p.WaitOnce(0); }},
      {"a sleep in a run", false, [](Poller& p) { p.WaitUntil([] { return false; }, 10); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Poller poller;
    Pipe pipe;
    Waiting work;
    Poller::Source source;
    Poller::Handle place;
    if (c.in_handler) {
      source = poller.Add(pipe.read_end(), POLLIN, [&](short) { c.wait(poller); });
      pipe.Put();
    } else {
      work.in_run = [&] { c.wait(poller); };
      place = poller.AddWork(work);
    }
    EXPECT_THROW(poller.WaitOnce(kLongMs), std::logic_error);
    // The fault leaves the poller as it was: the next wait is served.
    work.in_run = {};
    source.Reset();
    EXPECT_TRUE(poller.WaitOnce(0));
  }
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

// Work due by its own reckoning: no wait sleeps past it, and it runs after
// every wake whether due or not (it does what is due itself).
TEST(Poller, NoWaitSleepsPastDueWork) {
  struct DueAt : DueWork {
    explicit DueAt(Poller& p) : poller(p), due_ms(p.NowMs() + 100) {}
    std::int64_t MsUntilDue() override { return done_ms < 0 ? std::max<std::int64_t>(due_ms - poller.NowMs(), 0) : -1; }
    void RunDue() override {
      ++runs;
      if (done_ms < 0 && poller.NowMs() >= due_ms) done_ms = poller.NowMs();
    }
    Poller& poller;
    std::int64_t due_ms;
    std::int64_t done_ms = -1;
    int runs = 0;
  };
  Poller poller;
  DueAt work(poller);
  Poller::Handle place = poller.AddWork(work);
  // No source: only the work wakes the wait, long before its bound.
  const std::int64_t start = poller.NowMs();
  EXPECT_TRUE(poller.WaitUntil([&] { return work.done_ms >= 0; }, kLongMs));
  EXPECT_LT(work.done_ms - start, kLongMs / 2);
  EXPECT_GE(work.done_ms, work.due_ms);
  EXPECT_GE(work.runs, 1);
  // Taken out, it is neither asked nor run.
  place.Reset();
  const int runs = work.runs;
  EXPECT_FALSE(poller.WaitUntil([] { return false; }, 30));
  EXPECT_EQ(work.runs, runs);
}

}  // namespace
}  // namespace korvanta
