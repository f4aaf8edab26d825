#pragma once
// One connected client: received bytes in, answer bytes out. The socket
// code feeds Receive() whatever arrived, sends Output(), reports what went
// out with Sent(), and closes on Closing() once Output() is empty, or at
// once on MustDisconnect().
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

  explicit ClientSession(RigControl& rig) : rig_(rig) {}

  // Lines end with LF or CR LF; an unfinished line waits for the rest.
  void Receive(std::string_view bytes);

  std::string_view Output() const { return output_; }
  void Sent(std::size_t count);

  bool Closing() const { return closing_; }           // q was received
  bool MustDisconnect() const { return overflowed_; }  // answers piled up

 private:
  void TakeByte(char c);
  void HandleLine(std::string_view line);
  void Send(const std::string& text);
  bool Stopped() const { return closing_ || overflowed_; }

  RigControl& rig_;
  std::string line_;
  bool discarding_ = false;        // inside a line that was too long
  std::optional<Request> waiting_;  // a command still missing arguments
  std::string output_;
  bool closing_ = false;
  bool overflowed_ = false;
};

}  // namespace korvanta::net
