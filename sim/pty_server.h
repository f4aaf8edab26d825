#pragma once
// The simulated receiver on a pseudo-terminal: the panel opens `link_path`
// (a symlink to the pty's slave) as its serial port. A thread of its own reads
// the master, feeds the device model and sends the answers back at the line
// rate, logging every byte. It never touches the terminal it runs in.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "paced_queue.h"
#include "receiver_device.h"

namespace korvanta::sim {

struct PtyServerOptions {
  std::string link_path;  // symlink to the slave, replaced atomically
  // Every byte with a time stamp; empty: no log. One line per read from the
  // panel and per write to it (a single byte when paced):
  //   <seconds since the epoch, 6 decimals> in|out <hex bytes>
  //   <time> event line /dev/pts/N | hangup | tuned <dial MHz> MHz | stop
  std::string log_path;
  bool pace = true;       // 1200 bit/s both ways; false: at once
  bool banner = false;    // "DSP START" CR waiting on every new line
  DeviceOptions device;
};

class PtyServer {
 public:
  explicit PtyServer(PtyServerOptions options);
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Makes the pty and the symlink and starts the thread; throws
  // std::runtime_error when the line cannot be made.
  void Start();
  // Stops the thread, closes the pty, removes the symlink. Safe to repeat.
  void Stop();

  // The slave's /dev/pts path; empty while hung up.
  std::string slave_path() const;
  bool connected() const;
  int lines_made() const;  // ptys made so far (1 after Start)
  DeviceState device_state() const;

  void SetSilent(bool on);
  void SetGarbage(bool on);
  void SetAnswerBareCr(bool on);
  // Sends bytes to the panel as if the receiver had sent them.
  void Inject(const std::string& bytes);
  // Closes the master, as an unplugged receiver: the panel's reads see the
  // hang-up and the /dev/pts path vanishes. Comes back by itself after
  // `return_after_ms` when that is not negative.
  void HangUp(std::int64_t return_after_ms = -1);
  // A new pty, the symlink swapped onto it (the line comes back).
  void Reconnect();

 private:
  enum class Request { kHangUp, kReconnect, kStop };
  struct Posted {
    Request request;
    std::int64_t return_after_ms;
  };
  void Run();
  void OpenLine();
  void CloseLine();
  void Post(Request request, std::int64_t return_after_ms = -1);
  bool HandleRequests();  // false on stop
  void ReadMaster();
  void DeliverDue();
  int PollTimeoutMs() const;
  void Log(const char* direction, const std::string& bytes);
  void LogEvent(const std::string& text);

  PtyServerOptions options_;
  mutable std::mutex mu_;  // guards device_, slave_path_, requests_, injected_
  ReceiverDevice device_;
  std::string slave_path_;
  std::deque<Posted> requests_;
  std::string injected_;
  std::atomic<bool> connected_{false};
  std::atomic<int> lines_made_{0};

  // Owned by the thread once it runs.
  int master_ = -1;
  int own_slave_ = -1;  // held so that bytes sent before the panel opens wait
  int wake_[2] = {-1, -1};
  PacedQueue in_;   // from the panel, decoded as each byte arrives
  PacedQueue out_;  // to the panel
  std::string unsent_;  // due but not yet taken by the pty
  std::optional<LineClock::time_point> return_at_;
  int logged_coarse_ = -1, logged_fine_ = -1, logged_bfo_ = -1;  // last "tuned" event
  std::FILE* log_ = nullptr;
  std::thread thread_;
  bool started_ = false;
};

}  // namespace korvanta::sim
