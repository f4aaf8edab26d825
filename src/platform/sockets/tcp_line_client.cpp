#include "platform/sockets/tcp_line_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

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

// One address within the deadline: the connected descriptor, or -1 with
// `error` set (ETIMEDOUT when the deadline passed).
int ConnectOne(const addrinfo& to, Steady::time_point deadline, int& error) {
  const int fd = ::socket(to.ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  error = 0;
  if (::connect(fd, to.ai_addr, to.ai_addrlen) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      if (WaitFor(fd, POLLOUT, deadline)) {
        socklen_t size = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
      } else {
        error = ETIMEDOUT;
      }
    }
  }
  if (error != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TcpLineClient::TcpLineClient(const std::string& host, int port, int timeout_ms) : timeout_ms_(timeout_ms) {
  name_ = (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int looked = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (looked != 0) {
    throw ChannelError("cannot connect to " + name_ + ": " +
                       (looked == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(looked)));
  }
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owned(found, ::freeaddrinfo);
  // One deadline for all the addresses a name has ("localhost": ::1, then
  // 127.0.0.1), so a name never waits longer than an address.
  const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(timeout_ms_);
  int error = 0;
  for (const addrinfo* at = found; at != nullptr && fd_ < 0; at = at->ai_next) {
    int tried = 0;
    fd_ = ConnectOne(*at, deadline, tried);
    // A family the machine lacks says less than the reason of another.
    if (error == 0 || (tried != EAFNOSUPPORT && tried != EADDRNOTAVAIL)) error = tried;
  }
  if (fd_ < 0) {
    if (error == ETIMEDOUT) {
      throw ChannelError("cannot connect to " + name_ + ": no answer within " + std::to_string(timeout_ms_) +
                         " ms");
    }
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
  std::size_t searched = 0;  // bytes of pending_ known to hold no line end
  for (;;) {
    const std::size_t end = pending_.find('\n', searched);
    if (end != std::string::npos && end <= kLongestLine) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    if (end != std::string::npos || pending_.size() > kLongestLine) {
      throw ChannelError(name_ + " sent an answer line longer than " + std::to_string(kLongestLine) + " bytes");
    }
    searched = pending_.size();
    // Checked before every read, so a server that trickles bytes without
    // ending the line is given no more time than a silent one.
    if (Steady::now() >= deadline) {
      throw ChannelError(name_ + (pending_.empty() ? " did not answer within " : " did not end its answer within ") +
                         std::to_string(timeout_ms_) + " ms");
    }
    char buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      throw ChannelError(name_ + " closed the connection");
    } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
      WaitFor(fd_, POLLIN, deadline);  // the deadline is looked at above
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
