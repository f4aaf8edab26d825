/*
 * Gives the tests two ways to reach the panel's port: shell commands run to completion with their
 * output captured, and a bare socket. The socket descriptor carries the client's whole state: -1
 * after a failed connect or a kill, and sending and receiving then do nothing.
 */
#include "network_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

namespace korvanta::testing {

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length);
  ::close(fd);
  // The kernel picked the port at bind; getsockname wrote it into `at`.
  return ntohs(at.sin_port);
}

std::string CommandOutput(const std::string& command) {
  // The deleter is pclose, so returning also waits for the command to end.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
  std::string out;
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) out += buffer.data();
  return out;
}

std::string Rigctl(int port, const std::string& commands) {
  return CommandOutput("rigctl -m 2 -r 127.0.0.1:" + std::to_string(port) + " " + commands);
}

RawClient::RawClient(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) Kill();
}

RawClient::~RawClient() { Kill(); }

bool RawClient::Send(const std::string& bytes) {
  if (fd_ < 0) return false;
  // Never blocks or raises SIGPIPE; what a full buffer refuses is dropped, yet counts as success.
  const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  return sent >= 0 || errno == EAGAIN || errno == EWOULDBLOCK;
}

std::string RawClient::Receive(std::size_t length, int timeout_ms) {
  std::string got;
  while (fd_ >= 0 && got.size() < length) {
    pollfd p{fd_, POLLIN, 0};
    // The timeout starts afresh at each wait.
    if (::poll(&p, 1, timeout_ms) <= 0) break;
    char buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    // May overshoot `length`: Receive(1) can return all of "RPRT 0\n".
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

void RawClient::Kill() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Kill, as from the destructor, harmless.
  fd_ = -1;
}

}  // namespace korvanta::testing
