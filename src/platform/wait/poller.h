#pragma once
// The program's one wait. Every descriptor the program waits on is a source
// of this poller, and every blocking wait (for a key, for the receiver's
// reply, a timed pause, a sleep) goes through it: so whatever the panel
// waits for, the network clients are served, the timers run, and what the
// panel drew is on the screen first. It also owns the one monotonic clock.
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
// reported (POLLHUP and POLLERR come whatever was asked). It may wait itself
// (a network set that talks to the receiver): that inner wait serves every
// source but the one whose handler runs, so no handler is entered twice.
// A handler that throws ends the wait it runs in with its exception, so only
// a source whose owner is the one waiting may throw.
//
// Adding a timer: the handler runs inside a wait every `period_ms`, the first
// time one period after AddTimer; no wait sleeps past a timer that is due:
//     timer_ = poller.AddTimer(1000, [this] { ReopenIfBack(); });
// Work that falls due by its own reckoning (sets held until the serial line
// has drained) is added the same way with AddWork. Timers and work run only
// in waits that are not nested in a handler.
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

  // A place in the poller, a source's or a timer's, for as long as the
  // handle lives.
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
  using Timer = Handle;

  Poller() = default;
  Poller(const Poller&) = delete;
  Poller& operator=(const Poller&) = delete;

  // Milliseconds of the monotonic clock.
  std::int64_t NowMs() const;

  [[nodiscard]] Source Add(int fd, short events, Handler on_ready);
  [[nodiscard]] Timer AddTimer(std::int64_t period_ms, std::function<void()> on_due);

  struct Work {
    // Milliseconds until the work falls due; negative: nothing is due. No
    // wait sleeps past it.
    std::function<std::int64_t()> ms_until_due;
    // Called after every wake of a wait, due or not: it does what is due.
    std::function<void()> run;
  };
  [[nodiscard]] Timer AddWork(Work work);
  // The same for work that keeps its own reckoning; it must outlive the
  // handle.
  [[nodiscard]] Timer AddWork(DueWork& work);
  // Runs before every poll() that may block; empty for none.
  void SetBeforeSleep(std::function<void()> hook) { before_sleep_ = std::move(hook); }

  // One poll() of at most `timeout_ms` (negative: no limit; 0: only a look,
  // without the hook), then the handlers of the sources it found ready and
  // of the timers due. False when poll() failed (errno tells why); a signal
  // that cuts it short is a wake, not a failure.
  bool WaitOnce(std::int64_t timeout_ms);
  // WaitOnce after WaitOnce until `done()` holds or `timeout_ms` has passed
  // (negative: no limit); returns done(). A failed poll() throws
  // std::system_error.
  bool WaitUntil(const std::function<bool()>& done, std::int64_t timeout_ms);

 private:
  struct Entry {
    int fd;
    short events;
    std::shared_ptr<Handler> handler;  // shared: a handler may remove its own source
    bool running = false;              // its handler runs now: left out of inner waits
  };
  // A timer is work whose due time moves on by its period at each run.
  struct TimerEntry {
    std::shared_ptr<Work> work;  // shared: work may remove itself
    bool running = false;
  };
  void RunWork();

  std::map<int, Entry> sources_;
  std::map<int, TimerEntry> timers_;
  int next_id_ = 1;
  std::function<void()> before_sleep_;
  bool in_before_sleep_ = false;
  int handlers_running_ = 0;  // waits inside a handler run no timers or work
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
