#pragma once
// One connected client: received bytes in, answer bytes out. The socket
// code feeds Receive() whatever arrived, sends Output(), reports what went
// out with Sent(), and closes on Closing() once Output() is empty, or at
// once on MustDisconnect().
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "net/client_gate.h"
#include "net/command_line_parser.h"
#include "net/command_runner.h"
#include "net/rig_control.h"

namespace korvanta::net {

class ClientSession {
 public:
  // A longer line is answered "RPRT -8" and dropped up to its newline.
  static constexpr std::size_t kLineLimit = 1024;
  // Answers a client has not read beyond this get it disconnected.
  static constexpr std::size_t kOutputLimit = 64 * 1024;

  // `gate`, when given, decides what this client may change (it outlives
  // the session).
  explicit ClientSession(RigControl& rig, ClientGate* gate = nullptr) : rig_(rig), gate_(gate) {}

  // Lines end with LF or CR LF; an unfinished line waits for the rest.
  void Receive(std::string_view bytes);

  std::string_view Output() const { return output_; }
  void Sent(std::size_t count);

  bool Closing() const { return closing_; }           // q was received
  bool MustDisconnect() const { return overflowed_; }  // answers piled up

  // A STRENGTH or RAWSTR read waits while the reading there is is older
  // than the receiver's set-up (any client's set, or the operator's key,
  // changed it since): a scanning program reads the new frequency's signal,
  // not the old one's. The client's later requests wait behind it; other
  // clients go on.
  bool Parked() const { return !parked_.empty(); }
  // Goes on with a parked client once the reading may be fresh; `give_up`
  // answers the waiting read "RPRT -5" (timed out) and goes on with the rest.
  void Resume(bool give_up = false);

 private:
  void TakeByte(char c);
  void HandleLine(std::string_view line);
  // Runs the requests in order until one is incomplete or must wait.
  void RunRequests(std::deque<Request> requests);
  bool WaitsForFreshStrength(const Request& request) const;
  void Send(const std::string& text);
  // The gate's answer to a request that it decides alone (a refused set,
  // \password, \get_clients), or nothing when the request runs as usual.
  std::optional<Answer> Gated(const Request& request);
  bool Stopped() const { return closing_ || overflowed_; }

  RigControl& rig_;
  ClientGate* gate_;
  std::string line_;
  bool discarding_ = false;        // inside a line that was too long
  std::optional<Request> waiting_;  // a command still missing arguments
  std::string output_;
  bool closing_ = false;
  bool overflowed_ = false;
  std::deque<Request> parked_;      // a strength read and what followed it
  std::string parked_input_;        // bytes received while parked
};

}  // namespace korvanta::net
