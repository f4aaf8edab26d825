#pragma once
// A line conversation over TCP, every wait bounded: the companions' side of
// a rigctld-protocol server.
#include <string>

#include "seams/line_channel.h"

namespace korvanta {

class TcpLineClient : public LineChannel {
 public:
  // Connects to `address` (numeric IPv4 or IPv6) and `port` within
  // `timeout_ms`; throws ChannelError naming the server and the reason.
  TcpLineClient(const std::string& address, int port, int timeout_ms);
  ~TcpLineClient() override;
  TcpLineClient(const TcpLineClient&) = delete;
  TcpLineClient& operator=(const TcpLineClient&) = delete;

  // Each answer must begin within the timeout; a server that closes or goes
  // silent throws ChannelError.
  std::string Ask(const std::string& line) override;

  const std::string& name() const { return name_; }

 private:
  void SendAll(const std::string& bytes);
  std::string ReadLine();

  int fd_ = -1;
  int timeout_ms_;
  std::string name_;     // "127.0.0.1:4532", for messages
  std::string pending_;  // bytes after the last line taken
};

}  // namespace korvanta
