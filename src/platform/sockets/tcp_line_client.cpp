/*
 * Holds a question-and-answer conversation over one non-blocking TCP socket. Connecting, sending
 * and reading each try the call first and poll only when it cannot go on, against a deadline fixed
 * at the start of that step. Ask() sends and then reads, each with its own deadline, so it can
 * wait up to about twice the timeout. Failures come out as ChannelError.
 */
#include "platform/sockets/tcp_line_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace korvanta {
namespace {

using Steady = std::chrono::steady_clock;

// Never negative, since poll() takes a negative timeout as no limit; a deadline already past gives
// 0, one check without blocking.
int MsUntil(Steady::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Polls one descriptor until `events` or the deadline; EINTR waits on.
bool WaitFor(int fd, short events, Steady::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int ready = ::poll(&p, 1, MsUntil(deadline));
    // Also true when poll() reports only an error or hang-up; the caller's next socket call brings
    // out the reason.
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace

TcpLineClient::TcpLineClient(const std::string& address, int port, int timeout_ms)
    : timeout_ms_(timeout_ms) {
  // Only an IPv6 address contains a colon. The brackets keep it apart from the port: "::1" with
  // 4532 becomes "[::1]:4532".
  const bool v6 = address.find(':') != std::string::npos;
  name_ = (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
  sockaddr_storage to{};
  socklen_t length = 0;
  if (v6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&to);
    a->sin6_family = AF_INET6;
    a->sin6_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET6, address.c_str(), &a->sin6_addr) != 1) throw ChannelError(name_ + ": not an address");
    length = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&to);
    a->sin_family = AF_INET;
    a->sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &a->sin_addr) != 1) throw ChannelError(name_ + ": not an address");
    length = sizeof *a;
  }
  fd_ = ::socket(to.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) throw ChannelError("cannot connect to " + name_ + ": " + std::strerror(errno));
  const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(timeout_ms_);
  int error = 0;
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), length) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      if (!WaitFor(fd_, POLLOUT, deadline)) {
        ::close(fd_);
        throw ChannelError("cannot connect to " + name_ + ": no answer within " +
                           std::to_string(timeout_ms_) + " ms");
      }
      // Writable means only that the attempt is over, not that it worked; SO_ERROR holds its
      // result, 0 for connected.
      socklen_t size = sizeof error;
      ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
    }
  }
  // The destructor does not run when the constructor throws, so the socket is closed here.
  if (error != 0) {
    ::close(fd_);
    throw ChannelError("cannot connect to " + name_ + ": " + std::strerror(error) +
                       (error == ECONNREFUSED ? " (is the panel running with --listen, or rigctld?)" : ""));
  }
  // Every command is one short line that waits for its answer.
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

TcpLineClient::~TcpLineClient() {
  if (fd_ >= 0) ::close(fd_);
}

void TcpLineClient::SendAll(const std::string& bytes) {
  // Set once for all the bytes: a partial send moves `sent` on but does not extend the time.
  const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(timeout_ms_);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!WaitFor(fd_, POLLOUT, deadline)) throw ChannelError(name_ + " takes no more commands");
    } else {
      throw ChannelError(name_ + " closed the connection");
    }
  }
}

std::string TcpLineClient::ReadLine() {
  const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(timeout_ms_);
  for (;;) {
    // Looks in what is already held before reading more, as one recv() may bring several lines or
    // part of one. With "A\r\nB" pending it returns "A" and leaves "B" for the next call.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    char buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      throw ChannelError(name_ + " closed the connection");
    } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
      // The deadline covers the wait for the whole line, so pieces that trickle in do not renew
      // it.
      if (!WaitFor(fd_, POLLIN, deadline)) {
        throw ChannelError(name_ + " did not answer within " + std::to_string(timeout_ms_) + " ms");
      }
    } else {
      throw ChannelError(name_ + ": " + std::strerror(errno));
    }
  }
}

std::string TcpLineClient::Ask(const std::string& line) {
  SendAll(line + "\n");
  return ReadLine();
}

}  // namespace korvanta
