#pragma once
// The simulated receiver on a pseudo-terminal: the panel opens `link_path`
// (a symlink to the pty's slave) as its serial port. A thread of its own reads
// the master, feeds the device model and sends the answers back at the line
// rate, logging every byte. It never touches the terminal it runs in.
#include <cstdint>
#include <string>
#include <thread>

#include "byte_log.h"
#include "receiver_device.h"
#include "serving_loop.h"
#include "shared_device.h"

namespace korvanta::sim {

struct PtyServerOptions {
  std::string link_path;  // symlink to the slave, replaced atomically
  // Every byte with a time stamp (format in byte_log.h); empty: no log. One
  // line per read from the panel and per write to it (a single byte when
  // paced), and one per event.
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
  std::string slave_path() const { return shared_.slave_path(); }
  bool connected() const { return loop_.connected(); }
  int lines_made() const { return loop_.lines_made(); }  // ptys made so far (1 after Start)
  DeviceState device_state() const { return shared_.state(); }

  void SetSilent(bool on) { shared_.SetSilent(on); }
  void SetGarbage(bool on) { shared_.SetGarbage(on); }
  void SetAnswerBareCr(bool on) { shared_.SetAnswerBareCr(on); }
  // Sends bytes to the panel as if the receiver had sent them.
  void Inject(const std::string& bytes);
  // Closes the master, as an unplugged receiver: the panel's reads see the
  // hang-up and the /dev/pts path vanishes. Comes back by itself after
  // `return_after_ms` when that is not negative.
  void HangUp(std::int64_t return_after_ms = -1);
  // A new pty, the symlink swapped onto it (the line comes back).
  void Reconnect();

 private:
  void Post(LineRequest request, std::int64_t return_after_ms = -1);
  void Wake();

  PtyServerOptions options_;
  ByteLog log_;
  SharedDevice shared_;
  ServingLoop loop_;  // owned by the thread once it runs
  int wake_[2] = {-1, -1};
  std::thread thread_;
  bool started_ = false;
};

}  // namespace korvanta::sim
