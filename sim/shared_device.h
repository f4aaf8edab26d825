#pragma once
// What the pty server's callers and its serving thread share, behind one
// lock: the device model, the slave's path, the requests posted to the
// thread and the bytes to inject.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "receiver_device.h"

namespace korvanta::sim {

enum class LineRequest { kHangUp, kReconnect, kStop };

struct PostedRequest {
  LineRequest request;
  std::int64_t return_after_ms;  // for kHangUp: come back after this; -1 never
};

class SharedDevice {
 public:
  explicit SharedDevice(DeviceOptions options) : device_(std::move(options)) {}

  DeviceState state() const;
  void SetSilent(bool on);
  void SetGarbage(bool on);
  void SetAnswerBareCr(bool on);

  void Inject(const std::string& bytes);
  void Post(PostedRequest request);
  std::deque<PostedRequest> TakeRequests();

  std::string slave_path() const;
  // A new line; on any but the first the receiver has been switched off
  // and on again, and knows nothing.
  void LineOpened(const std::string& slave_path, bool switched_off);
  void LineClosed();

  struct Exchange {
    std::string answer;  // the device's answer, then any injected bytes
    // The dial frequency, when the tuning words differ from the last ones
    // reported: the receiver's own reading, for comparing with the panel.
    std::optional<double> newly_tuned_mhz;
  };
  Exchange Feed(const std::string& arrived);

 private:
  mutable std::mutex mu_;
  ReceiverDevice device_;
  std::string slave_path_;
  std::deque<PostedRequest> requests_;
  std::string injected_;
  int reported_coarse_ = -1, reported_fine_ = -1, reported_bfo_ = -1;
};

}  // namespace korvanta::sim
