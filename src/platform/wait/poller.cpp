/*
 * Multiplexes descriptors and due work in one poll() loop. WaitUntil repeats rounds until its
 * condition holds or time runs out; a round of WaitOnce shortens its sleep to the nearest due
 * work, polls the sources that want events, calls the ready handlers, then runs the work. Handles
 * tie a registration to its owner and erase it by id. Handlers and work may change the
 * registrations while they run, so both loops walk a copied list of ids and look each one up
 * again.
 */
#include "platform/wait/poller.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace korvanta {
namespace {

// Marks the poller as serving for the length of a handler or a run,
// exception or not.
class Serving {
 public:
  explicit Serving(bool& serving) : serving_(serving) { serving_ = true; }
  ~Serving() { serving_ = false; }
  Serving(const Serving&) = delete;
  Serving& operator=(const Serving&) = delete;

 private:
  bool& serving_;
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
    // Sources and work draw their ids from one count: one of the two holds it.
    poller_->sources_.erase(id_);
    poller_->work_.erase(id_);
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
  // Ids only count up, so an id copied before a handler ran can't match a source added since.
  const int id = next_id_++;
  sources_.emplace(id, Entry{fd, events, std::make_shared<Handler>(std::move(on_ready))});
  return Source(this, id);
}

Poller::Handle Poller::AddWork(DueWork& work) {
  const int id = next_id_++;
  work_.emplace(id, &work);
  return Handle(this, id);
}

bool Poller::WaitOnce(std::int64_t timeout_ms) {
  if (serving_) throw std::logic_error("a handler of the poller waited");
  std::int64_t wait = timeout_ms;
  for (const auto& [id, work] : work_) {
    const std::int64_t left = work->MsUntilDue();
    // A negative time means nothing is due. With no limit (-1) and work due in 40 and 15 ms, wait
    // becomes 15; a timeout of 0 stays 0.
    if (left >= 0 && (wait < 0 || left < wait)) wait = left;
  }
  if (wait != 0 && before_sleep_) before_sleep_();

  std::vector<pollfd> fds;
  std::vector<int> ids;
  for (const auto& [id, entry] : sources_) {
    // poll() reports hang-ups even when events is 0, which would wake the wait again and again for
    // a source that wants nothing.
    if (entry.events == 0 || entry.fd < 0) continue;
    fds.push_back({entry.fd, entry.events, 0});
    ids.push_back(id);
  }
  // A wait beyond INT_MAX ms is cut short; WaitUntil then goes round again.
  const int ready = ::poll(fds.data(), fds.size(),
                           wait < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(wait, INT_MAX)));
  if (ready < 0) return errno == EINTR;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    const auto it = sources_.find(ids[i]);
    if (it == sources_.end()) continue;  // gone meanwhile
    const std::shared_ptr<Handler> handler = it->second.handler;
    const Serving serving(serving_);
    (*handler)(fds[i].revents);
  }
  RunWork();
  return true;
}

void Poller::RunWork() {
  std::vector<int> ids;
  for (const auto& [id, work] : work_) ids.push_back(id);
  for (const int id : ids) {
    const auto it = work_.find(id);
    if (it == work_.end()) continue;  // taken out by an earlier one
    const Serving serving(serving_);
    it->second->RunDue();
  }
}

bool Poller::WaitUntil(const std::function<bool()>& done, std::int64_t timeout_ms,
                       const std::function<void(std::int64_t left_ms)>& round) {
  const std::int64_t deadline = NowMs() + timeout_ms;
  // The condition is tested before the clock, so a result that arrives in the last round still
  // counts, and a timeout of 0 tests once without polling.
  while (!done()) {
    std::int64_t left = -1;
    if (timeout_ms >= 0) {
      left = deadline - NowMs();
      if (left <= 0) return false;
    }
    if (round) {
      round(left);
    } else if (!WaitOnce(left)) {
      throw std::system_error(errno, std::generic_category(), "poll");
    }
  }
  return true;
}

}  // namespace korvanta
