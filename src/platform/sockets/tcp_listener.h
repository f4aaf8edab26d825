#pragma once
// The listening sockets of the network control port, bound before the panel
// takes the terminal so that a port in use ends the start with one line.
#include <string>
#include <vector>

#include "net/peer_address.h"

namespace korvanta {

class TcpListener {
 public:
  // Binds `port` on every address `host` stands for (getaddrinfo: a dotted
  // IPv4 or IPv6 address, or a name such as "localhost", which is 127.0.0.1
  // and ::1 both); an address family the machine lacks is passed over.
  // Throws std::runtime_error naming host and port and the reason when no
  // address could be bound, or when one of them is in use.
  TcpListener(const std::string& host, int port);
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  // One listening socket per address, all on the same port.
  const std::vector<int>& fds() const { return fds_; }
  // The port bound (the one asked for, or the system's choice for 0).
  int port() const;
  // A new client's descriptor (non-blocking) from the socket `fd`, or -1
  // when none is waiting there; where it comes from into `peer` and
  // `peer_port` when given.
  int Accept(int fd, net::PeerAddress* peer = nullptr, int* peer_port = nullptr);

 private:
  std::vector<int> fds_;
};

}  // namespace korvanta
