#include "platform/wait/poller.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace korvanta {
namespace {

// Marks an entry as running for the length of its handler, exception or
// not; the entry may be gone by then (a handler that closed its source).
template <typename Map>
class Running {
 public:
  Running(Map& map, int id, int& depth) : map_(map), id_(id), depth_(depth) {
    map_.at(id_).running = true;
    ++depth_;
  }
  ~Running() {
    --depth_;
    const auto it = map_.find(id_);
    if (it != map_.end()) it->second.running = false;
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  Map& map_;
  int id_;
  int& depth_;
};

}  // namespace

Poller::Handle::Handle(Handle&& other) noexcept
    : poller_(std::exchange(other.poller_, nullptr)), id_(other.id_) {}

Poller::Handle& Poller::Handle::operator=(Handle&& other) noexcept {
  if (this != &other) {
    Reset();
    poller_ = std::exchange(other.poller_, nullptr);
    id_ = other.id_;
  }
  return *this;
}

void Poller::Handle::Reset() {
  if (poller_ != nullptr) {
    // Sources and timers draw their ids from one count: one of the two holds it.
    poller_->sources_.erase(id_);
    poller_->timers_.erase(id_);
  }
  poller_ = nullptr;
}

void Poller::Source::SetEvents(short events) {
  if (poller_ != nullptr) poller_->sources_.at(id_).events = events;
}

short Poller::Source::events() const {
  return poller_ != nullptr ? poller_->sources_.at(id_).events : short{0};
}

std::int64_t Poller::NowMs() const {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

Poller::Source Poller::Add(int fd, short events, Handler on_ready) {
  const int id = next_id_++;
  sources_.emplace(id, Entry{fd, events, std::make_shared<Handler>(std::move(on_ready))});
  return Source(this, id);
}

Poller::Timer Poller::AddTimer(std::int64_t period_ms, std::function<void()> on_due) {
  const std::int64_t period = std::max<std::int64_t>(period_ms, 1);
  const auto due_ms = std::make_shared<std::int64_t>(NowMs() + period);
  Work work;
  work.ms_until_due = [this, due_ms] { return std::max<std::int64_t>(*due_ms - NowMs(), 0); };
  work.run = [this, due_ms, period, on_due = std::move(on_due)] {
    const std::int64_t now = NowMs();
    if (now < *due_ms) return;
    // The next run one period on; a timer that fell behind is not run in a
    // burst to catch up.
    *due_ms += period;
    if (*due_ms <= now) *due_ms = now + period;
    on_due();
  };
  return AddWork(std::move(work));
}

Poller::Timer Poller::AddWork(Work work) {
  const int id = next_id_++;
  timers_.emplace(id, TimerEntry{std::make_shared<Work>(std::move(work))});
  return Timer(this, id);
}

Poller::Timer Poller::AddWork(DueWork& work) {
  return AddWork(Work{[&work] { return work.MsUntilDue(); }, [&work] { work.RunDue(); }});
}

bool Poller::WaitOnce(std::int64_t timeout_ms) {
  std::int64_t wait = timeout_ms;
  if (handlers_running_ == 0) {
    for (const auto& [id, timer] : timers_) {
      if (timer.running || !timer.work->ms_until_due) continue;
      const std::int64_t left = timer.work->ms_until_due();
      if (left >= 0 && (wait < 0 || left < wait)) wait = left;
    }
  }
  if (wait != 0 && before_sleep_ && !in_before_sleep_) {
    in_before_sleep_ = true;
    try {
      before_sleep_();
    } catch (...) {
      in_before_sleep_ = false;
      throw;
    }
    in_before_sleep_ = false;
  }

  std::vector<pollfd> fds;
  std::vector<int> ids;
  for (const auto& [id, entry] : sources_) {
    if (entry.events == 0 || entry.running || entry.fd < 0) continue;
    fds.push_back({entry.fd, entry.events, 0});
    ids.push_back(id);
  }
  const int ready = ::poll(fds.data(), fds.size(),
                           wait < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(wait, INT_MAX)));
  if (ready < 0) return errno == EINTR;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    const auto it = sources_.find(ids[i]);
    if (it == sources_.end() || it->second.running) continue;  // gone meanwhile
    const std::shared_ptr<Handler> handler = it->second.handler;
    const Running<std::map<int, Entry>> running(sources_, ids[i], handlers_running_);
    (*handler)(fds[i].revents);
  }
  if (handlers_running_ == 0) RunWork();
  return true;
}

void Poller::RunWork() {
  std::vector<int> ids;
  for (const auto& [id, timer] : timers_) ids.push_back(id);
  for (const int id : ids) {
    const auto it = timers_.find(id);
    if (it == timers_.end() || it->second.running || !it->second.work->run) continue;
    const std::shared_ptr<Work> work = it->second.work;
    const Running<std::map<int, TimerEntry>> running(timers_, id, handlers_running_);
    work->run();
  }
}

bool Poller::WaitUntil(const std::function<bool()>& done, std::int64_t timeout_ms) {
  const std::int64_t deadline = NowMs() + timeout_ms;
  while (!done()) {
    std::int64_t left = -1;
    if (timeout_ms >= 0) {
      left = deadline - NowMs();
      if (left <= 0) return false;
    }
    if (!WaitOnce(left)) throw std::system_error(errno, std::generic_category(), "poll");
  }
  return true;
}

}  // namespace korvanta
