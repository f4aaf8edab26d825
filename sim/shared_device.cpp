/*
 * Lets callers and the serving thread share one device by taking mu_ in each method. Requests and
 * injected bytes are only queued here; the serving side collects them through TakeRequests and
 * Feed. The mutex is not recursive, so these methods must not call one another while holding it.
 */
#include "shared_device.h"

namespace korvanta::sim {

DeviceState SharedDevice::state() const {
  std::lock_guard lock(mu_);
  return device_.state();
}

void SharedDevice::SetSilent(bool on) {
  std::lock_guard lock(mu_);
  device_.options().silent = on;
}

void SharedDevice::SetGarbage(bool on) {
  std::lock_guard lock(mu_);
  device_.options().garbage = on;
}

void SharedDevice::SetAnswerBareCr(bool on) {
  std::lock_guard lock(mu_);
  device_.options().answer_bare_cr = on;
}

void SharedDevice::Inject(const std::string& bytes) {
  std::lock_guard lock(mu_);
  injected_ += bytes;
}

void SharedDevice::Post(PostedRequest request) {
  std::lock_guard lock(mu_);
  requests_.push_back(request);
}

std::deque<PostedRequest> SharedDevice::TakeRequests() {
  std::deque<PostedRequest> taken;
  std::lock_guard lock(mu_);
  // Swapping empties the queue in one step and lets the requests be handled unlocked; handling
  // them calls LineOpened and LineClosed, which take the same lock.
  taken.swap(requests_);
  return taken;
}

std::string SharedDevice::slave_path() const {
  std::lock_guard lock(mu_);
  return slave_path_;
}

void SharedDevice::LineOpened(const std::string& slave_path, bool switched_off) {
  std::lock_guard lock(mu_);
  slave_path_ = slave_path;
  if (switched_off) {
    // Options survive, including switches changed at run time, while state, half-received input
    // and the random sequence start afresh.
    device_ = ReceiverDevice(device_.options());
    // Words run from 0 to 65535, so -1 matches none and the next tuning is reported even if
    // unchanged.
    reported_coarse_ = reported_fine_ = reported_bfo_ = -1;
  }
}

void SharedDevice::LineClosed() {
  std::lock_guard lock(mu_);
  slave_path_.clear();
}

SharedDevice::Exchange SharedDevice::Feed(const std::string& arrived) {
  Exchange exchange;
  std::lock_guard lock(mu_);
  if (!arrived.empty()) exchange.answer = device_.Feed(arrived);
  const DeviceState& state = device_.state();
  // Compares words, not frequencies: repeating the same "N" after a mode change reports nothing,
  // and of several tunings in one batch the last counts.
  if (state.tuned && (state.coarse != reported_coarse_ || state.fine != reported_fine_ ||
                      state.bfo != reported_bfo_)) {
    reported_coarse_ = state.coarse;
    reported_fine_ = state.fine;
    reported_bfo_ = state.bfo;
    exchange.newly_tuned_mhz = state.tuned_mhz;
  }
  // Injected bytes bypass the device, so they go out even when it is silent or nothing arrived.
  exchange.answer += injected_;
  injected_.clear();
  return exchange;
}

}  // namespace korvanta::sim
