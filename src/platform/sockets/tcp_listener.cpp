#include "platform/sockets/tcp_listener.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace korvanta {
namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& reason) {
  throw std::runtime_error("cannot listen on " + where + ": " + reason);
}

int PortOf(const sockaddr_storage& storage) {
  if (storage.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
}

void SetPort(sockaddr* address, int port) {
  if (address->sa_family == AF_INET6) {
    reinterpret_cast<sockaddr_in6*>(address)->sin6_port = htons(static_cast<std::uint16_t>(port));
  } else {
    reinterpret_cast<sockaddr_in*>(address)->sin_port = htons(static_cast<std::uint16_t>(port));
  }
}

// The family is missing here (no IPv6 on the machine): not a failure when
// another address of the name is bound.
bool FamilyMissing(int error) {
  return error == EAFNOSUPPORT || error == EADDRNOTAVAIL || error == EPROTONOSUPPORT;
}

}  // namespace

TcpListener::TcpListener(const std::string& host, int port) {
  const std::string where = (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
                            std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const int looked = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (looked != 0) Fail(where, looked == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(looked));
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> owned(found, ::freeaddrinfo);

  int bound_port = port;
  int missing = 0;  // the reason of a family passed over, for when none binds
  for (addrinfo* at = found; at != nullptr; at = at->ai_next) {
    const int fd = ::socket(at->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
      const int on = 1;
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      // Each family on its own socket, so that a name standing for both
      // (localhost) binds both; but "::" given alone is every address of
      // both families, as the operator who writes it means.
      const int v6_only = host == "::" ? 0 : 1;
      if (at->ai_family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6_only, sizeof v6_only);
      // Port 0: the system's choice for the first address, then the same.
      SetPort(at->ai_addr, bound_port);
      if (::bind(fd, at->ai_addr, at->ai_addrlen) != 0 || ::listen(fd, 16) != 0) error = errno;
    }
    if (error != 0) {
      if (fd >= 0) ::close(fd);
      if (FamilyMissing(error)) {
        missing = error;
        continue;
      }
      for (const int open : fds_) ::close(open);
      fds_.clear();
      Fail(where, std::strerror(error));
    }
    fds_.push_back(fd);
    if (bound_port == 0) bound_port = this->port();
  }
  if (fds_.empty()) Fail(where, std::strerror(missing != 0 ? missing : EADDRNOTAVAIL));
}

int TcpListener::port() const {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  if (fds_.empty() || ::getsockname(fds_.front(), reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
    return -1;
  }
  return PortOf(storage);
}

TcpListener::~TcpListener() {
  for (const int fd : fds_) ::close(fd);
}

int TcpListener::Accept(int fd, net::PeerAddress* peer, int* peer_port) {
  for (;;) {
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    const int client = ::accept4(fd, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client >= 0) {
      if (from.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(from);
        if (peer != nullptr) *peer = net::PeerFromBytes(v6.sin6_addr.s6_addr, 16);
        if (peer_port != nullptr) *peer_port = ntohs(v6.sin6_port);
      } else if (from.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(from);
        if (peer != nullptr) *peer = net::PeerFromBytes(reinterpret_cast<const std::uint8_t*>(&v4.sin_addr), 4);
        if (peer_port != nullptr) *peer_port = ntohs(v4.sin_port);
      }
      // Answers are short lines: send each at once. A modest send buffer
      // keeps what a client that never reads can pile up small.
      const int on = 1;
      ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      const int buffer = 64 * 1024;
      ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
      return client;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    return -1;  // none waiting, or out of descriptors: try at the next wake
  }
}

}  // namespace korvanta
