#pragma once
// A line conversation over TCP, every wait bounded: the companions' side of
// a rigctld-protocol server.
#include <cstddef>
#include <string>

#include "seams/line_channel.h"

namespace korvanta {

class TcpLineClient : public LineChannel {
 public:
  // The longest answer line taken. rigctld's answers are a number, a mode
  // or an RPRT; a server that goes on past this is not answering.
  static constexpr std::size_t kLongestLine = 4096;

  // Connects to `host` (a numeric IPv4 or IPv6 address, or a name the
  // resolver knows) and `port` within `timeout_ms`, trying each address the
  // name stands for; throws ChannelError naming the server and the reason.
  TcpLineClient(const std::string& host, int port, int timeout_ms);
  ~TcpLineClient() override;
  TcpLineClient(const TcpLineClient&) = delete;
  TcpLineClient& operator=(const TcpLineClient&) = delete;

  // Each answer line must be complete within the timeout and at most
  // kLongestLine bytes; a server that closes, goes silent, keeps sending
  // without ending the line, or sends a longer one throws ChannelError.
  std::string Ask(const std::string& line) override;

  const std::string& name() const { return name_; }

 private:
  void SendAll(const std::string& bytes);
  std::string ReadLine();

  int fd_ = -1;
  int timeout_ms_;
  std::string name_;     // "127.0.0.1:4532", "localhost:4532", for messages
  std::string pending_;  // bytes after the last line taken
};

}  // namespace korvanta
