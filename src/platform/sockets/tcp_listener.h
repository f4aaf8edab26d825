#pragma once
// The listening socket of the network control port, bound before the panel
// takes the terminal so that a port in use ends the start with one line.
#include <string>

namespace korvanta {

class TcpListener {
 public:
  // Binds `address` (dotted IPv4, or an IPv6 literal) and `port`; throws
  // std::runtime_error naming both and the system's reason.
  TcpListener(const std::string& address, int port);
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  int fd() const { return fd_; }
  // The port bound (the one asked for, or the system's choice for 0).
  int port() const;
  // A new client's descriptor (non-blocking), or -1 when none is waiting.
  int Accept();

 private:
  int fd_ = -1;
};

}  // namespace korvanta
