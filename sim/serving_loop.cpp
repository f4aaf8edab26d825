/*
 * Serves the receiver's line from one poll loop. Run sleeps until a request, line activity or the
 * nearest deadline wakes it, then handles requests, reads, reopens a line that is due back and
 * delivers bytes, in that order. OpenLine and CloseLine keep the line, the shared device and the
 * log in step. A pending comeback lives in return_at_, which a hang-up sets and a reconnect
 * cancels.
 */
#include "serving_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace korvanta::sim {

ServingLoop::ServingLoop(std::string link_path, bool pace, bool banner, SharedDevice& shared,
                         ByteLog& log)
    : shared_(shared),
      log_(log),
      banner_(banner),
      line_(std::move(link_path)),
      traffic_(pace, shared, log) {}

void ServingLoop::OpenLine() {
  line_.Open();
  // The count is tested before it goes up: the first line keeps the device as configured, later
  // ones reset it.
  shared_.LineOpened(line_.slave_name(), lines_made_ > 0);
  ++lines_made_;
  connected_ = true;
  log_.Event("line " + line_.slave_name());
  // The banner went out as the receiver was switched on, before anyone
  // opened the line: all of it is waiting by the time the panel looks.
  if (banner_) traffic_.SendAlreadySent(ReceiverDevice::PowerUpBanner());
}

void ServingLoop::CloseLine() {
  if (!line_.is_open()) return;
  line_.Close();
  connected_ = false;
  shared_.LineClosed();
  traffic_.Clear();
  log_.Event("hangup");
}

void ServingLoop::Run(int wake_fd) {
  for (;;) {
    const int master = line_.master();
    pollfd fds[3] = {{wake_fd, POLLIN, 0}, {master, POLLIN, 0}, {line_.close_watch(), POLLIN, 0}};
    nfds_t count = 1;
    if (master >= 0) {
      // POLLOUT is asked for only while bytes wait, since a writable line would otherwise end each
      // poll at once.
      if (traffic_.has_unsent()) fds[1].events |= POLLOUT;
      count = line_.close_watch() >= 0 ? 3 : 2;
    }
    const int ready = poll(fds, count, PollTimeoutMs());
    // An interrupted poll goes on with ready at -1: revents are ignored, but the timed work below
    // still runs.
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      char drain[64];
      // Empties the descriptor, which must be non-blocking or the last read would wait. Doing so
      // before the queue is taken leaves a later wake-up readable for the next round.
      while (read(wake_fd, drain, sizeof drain) > 0) {
      }
      if (!HandleRequests()) return;
    }
    if (ready > 0 && count >= 2 && line_.is_open()) {
      if (fds[1].revents & POLLIN) {
        traffic_.Read(line_.master());
      } else if (fds[1].revents & (POLLHUP | POLLERR)) {
        // Not expected while the line holds a slave descriptor; a short
        // nap keeps such a state from spinning.
        poll(nullptr, 0, 10);
      }
      // Read what the program wrote before its close first, then take it all.
      if (count == 3 && (fds[2].revents & POLLIN) && line_.TakeClosed()) {
        traffic_.Read(line_.master());
        traffic_.ReceiveAllNow(line_.master());
      }
    }
    if (return_at_ && LineClock::now() >= *return_at_) {
      return_at_.reset();
      OpenLine();
    }
    traffic_.Deliver(line_.master());
  }
}

bool ServingLoop::HandleRequests() {
  for (const PostedRequest& posted : shared_.TakeRequests()) {
    switch (posted.request) {
      // Requests queued behind a stop are dropped with the batch.
      case LineRequest::kStop:
        return false;
      case LineRequest::kHangUp:
        CloseLine();
        // The newest hang-up replaces any earlier return time; a negative delay leaves the line
        // down until a reconnect.
        return_at_.reset();
        if (posted.return_after_ms >= 0)
          return_at_ = LineClock::now() + std::chrono::milliseconds(posted.return_after_ms);
        break;
      case LineRequest::kReconnect:
        CloseLine();
        return_at_.reset();
        OpenLine();
        break;
    }
  }
  return true;
}

int ServingLoop::PollTimeoutMs() const {
  std::optional<LineClock::time_point> next = return_at_;
  const std::optional<LineClock::time_point> due = traffic_.NextDue();
  if (due && (!next || *due < *next)) next = due;
  // With no deadline, -1 makes poll wait for a descriptor alone.
  if (!next) return -1;
  const auto us =
      std::chrono::duration_cast<std::chrono::microseconds>(*next - LineClock::now()).count();
  // Rounds up so that poll does not wake just before the deadline and spin: 1200 us becomes 2 ms.
  // Past deadlines give 0, and waits beyond a minute are taken in several rounds.
  return static_cast<int>(std::clamp<long long>((us + 999) / 1000, 0, 60000));
}

}  // namespace korvanta::sim
