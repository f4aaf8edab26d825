#pragma once
// What the network control port's end-to-end tests share: a free port, the
// panel listening on it, Hamlib's own client, and raw sockets for clients
// that misbehave.
#include <string>

#include "../panel/program_pane.h"

namespace korvanta::testing {

// A port nobody listens on now (bound to 0 and let go).
int FreePort();

// A shell command's standard output and error, as one text.
std::string CommandOutput(const std::string& command);

// rigctl -m 2 against the panel: its standard output (errors too, on one
// stream), each command of `commands` an argument of its own.
std::string Rigctl(int port, const std::string& commands);

// A panel test with a free port for the panel to listen on.
class ListeningPane : public ProgramPane {
 protected:
  void SetUp() override {
    ProgramPane::SetUp();
    port_ = FreePort();
  }
  std::string Listening() const { return "--listen " + std::to_string(port_); }
  int port_ = 0;
};

// A raw TCP client on 127.0.0.1.
class RawClient {
 public:
  explicit RawClient(int port);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  bool connected() const { return fd_ >= 0; }
  // Sends what the socket takes now; false once the other end has gone.
  bool Send(const std::string& bytes);
  // Reads until `length` bytes came or `timeout_ms` passed.
  std::string Receive(std::size_t length, int timeout_ms = 3000);
  void Kill();  // closes at once, mid-line or not

 private:
  int fd_ = -1;
};

}  // namespace korvanta::testing
