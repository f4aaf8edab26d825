#include "platform/wait/poller.h"

#include <cerrno>

namespace korvanta {

int PollWithShared(std::vector<pollfd>& fds, int timeout_ms, SharedWait* shared) {
  const std::size_t own = fds.size();
  if (shared != nullptr) {
    shared->AddTo(fds);
    const std::int64_t due = shared->MsUntilDue();
    if (due >= 0 && (timeout_ms < 0 || due < timeout_ms)) timeout_ms = static_cast<int>(due);
  }
  const int ready = ::poll(fds.data(), fds.size(), timeout_ms);
  if (ready < 0) {
    fds.resize(own);
    return ready;
  }
  int own_ready = 0;
  for (std::size_t i = 0; i < own; ++i) {
    if (fds[i].revents != 0) ++own_ready;
  }
  if (shared != nullptr && ready > own_ready) shared->Serve(fds, own);
  if (shared != nullptr) shared->AfterWake();
  fds.resize(own);
  return own_ready;
}

}  // namespace korvanta
