#pragma once
// The program's one wait. Every descriptor the program waits on is a source
// of this poller, and every wait of the program (for a key, for the
// receiver's reply, a timed pause, a sleep) goes through it: so whatever the
// panel waits for, the network clients are served, due work runs, and what
// the panel drew is on the screen first. It also owns the one monotonic
// clock.
//
// The poller is built first and destroyed last; the terminal, the serial
// line, the clock and the sockets take it in their constructors.
//
// Adding a source: keep the handle Add returns for as long as the descriptor
// is open (the handle's destructor takes the source out):
//     source_ = poller.Add(fd, POLLIN, [this](short revents) { ... });
//     source_.SetEvents(POLLIN | POLLOUT);  // also told when output may go
//     source_.SetEvents(0);                 // nothing wanted: left out of poll()
// The handler runs inside whatever wait is under way, with what poll()
// reported (POLLHUP and POLLERR come whatever was asked). A handler that
// throws ends the wait it runs in with its exception, so only a source whose
// owner is the one waiting may throw.
//
// Work that falls due by its own reckoning (sets held until the serial line
// has drained, clients waiting for a fresh reading) is added with AddWork;
// no wait sleeps past it, and it runs after every wake.
//
// Handlers never wait. A handler and a work's run take what is ready and
// return: they never wait through the poller, nor call anything that does
// (a sleep, a key wait, a reply wait); a wait begun inside one throws
// std::logic_error. The program's only blocking calls outside the poller
// belong to the serial line: a write that finds the driver's output queue
// full waits for room (bounded: TermiosSerialLine::kWriteBoundMs), and the
// line's hand-back at its close drains the queue and waits one byte's time.
//
// The before-sleep hook (the console's paint) runs before every poll() that
// may block.
#include <poll.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "seams/due_work.h"

namespace korvanta {

class Poller {
 public:
  using Handler = std::function<void(short revents)>;

  // A place in the poller, a source's or a work's, for as long as the handle
  // lives.
  class Handle {
   public:
    Handle() = default;
    ~Handle() { Reset(); }
    Handle(Handle&& other) noexcept;
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // Takes the place out; nothing for an empty handle.
    void Reset();
    explicit operator bool() const { return poller_ != nullptr; }

   protected:
    friend class Poller;
    Handle(Poller* poller, int id) : poller_(poller), id_(id) {}
    Poller* poller_ = nullptr;
    int id_ = 0;
  };

  class Source : public Handle {
   public:
    Source() = default;
    // The events asked for (POLLIN, POLLOUT); 0 leaves the descriptor out.
    void SetEvents(short events);
    short events() const;

   private:
    friend class Poller;
    Source(Poller* poller, int id) : Handle(poller, id) {}
  };

  Poller() = default;
  Poller(const Poller&) = delete;
  Poller& operator=(const Poller&) = delete;

  // Milliseconds of the monotonic clock.
  std::int64_t NowMs() const;

  [[nodiscard]] Source Add(int fd, short events, Handler on_ready);
  // The work must outlive the handle.
  [[nodiscard]] Handle AddWork(DueWork& work);
  // Runs before every poll() that may block; empty for none.
  void SetBeforeSleep(std::function<void()> hook) { before_sleep_ = std::move(hook); }

  // One poll() of at most `timeout_ms` (negative: no limit; 0: only a look,
  // without the hook), then the handlers of the sources it found ready and
  // the work. False when poll() failed (errno tells why); a signal that cuts
  // it short is a wake, not a failure.
  bool WaitOnce(std::int64_t timeout_ms);
  // The one deadline wait: rounds until `done()` holds or `timeout_ms` has
  // passed (negative: no limit); returns done(). A round is WaitOnce of what
  // is left, or `round(left_ms)` when given (an owner that reads its own
  // descriptor after each wake; left_ms is negative for no limit). A failed
  // poll() throws std::system_error.
  bool WaitUntil(const std::function<bool()>& done, std::int64_t timeout_ms,
                 const std::function<void(std::int64_t left_ms)>& round = {});

 private:
  struct Entry {
    int fd;
    short events;
    std::shared_ptr<Handler> handler;  // shared: a handler may remove its own source
  };
  void RunWork();

  std::map<int, Entry> sources_;
  std::map<int, DueWork*> work_;
  int next_id_ = 1;
  std::function<void()> before_sleep_;
  bool serving_ = false;  // a handler or a work's run is under way
};

// Adds `events` to a source's interest for as long as it lives (the length
// of one wait of the source's owner), whatever way the wait ends.
class PollInterest {
 public:
  PollInterest(Poller::Source& source, short events) : source_(source), events_(events) {
    source_.SetEvents(static_cast<short>(source_.events() | events_));
  }
  ~PollInterest() { source_.SetEvents(static_cast<short>(source_.events() & ~events_)); }
  PollInterest(const PollInterest&) = delete;
  PollInterest& operator=(const PollInterest&) = delete;

 private:
  Poller::Source& source_;
  short events_;
};

}  // namespace korvanta
