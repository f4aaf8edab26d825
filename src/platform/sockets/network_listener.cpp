#include "platform/sockets/network_listener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace korvanta {
namespace {

// Bytes taken from one client at one wake, so that a flood cannot hold the
// panel: the rest waits for the next wake, after the panel's own work.
constexpr std::size_t kReadPerWake = 4096;

}  // namespace

NetworkListener::~NetworkListener() {
  for (const Client& client : clients_) ::close(client.fd);
}

void NetworkListener::AddTo(std::vector<pollfd>& fds) {
  fds.push_back({listener_.fd(), POLLIN, 0});
  for (const Client& client : clients_) {
    short events = POLLIN;
    if (!client.session->Output().empty()) events |= POLLOUT;
    fds.push_back({client.fd, events, 0});
  }
}

void NetworkListener::Serve(const std::vector<pollfd>& fds, std::size_t first) {
  if (serving_) return;
  serving_ = true;
  // The entries follow AddTo's order: the listener, then the clients as they
  // were then (this pass may close some, never reorders the rest).
  const std::size_t known = clients_.size();
  std::vector<bool> done(known, false);
  for (std::size_t i = 0; i < known && first + 1 + i < fds.size(); ++i) {
    const short revents = fds[first + 1 + i].revents;
    Client& client = clients_[i];
    if (revents & (POLLIN | POLLHUP | POLLERR)) done[i] = !Read(client);
    if (!done[i] && (revents & POLLOUT)) done[i] = !Write(client);
  }
  for (std::size_t i = known; i-- > 0;) {
    if (!done[i]) continue;
    ::close(clients_[i].fd);
    clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (first < fds.size() && (fds[first].revents & POLLIN)) AcceptAll();
  serving_ = false;
}

std::int64_t NetworkListener::MsUntilDue() {
  return held_.ms_until_due && !serving_ ? held_.ms_until_due() : -1;
}

void NetworkListener::AfterWake() {
  if (held_.carry_out && !serving_) held_.carry_out();
}

bool NetworkListener::Interrupts() { return held_.interrupts && held_.interrupts(); }

void NetworkListener::AcceptAll() {
  for (int fd = listener_.Accept(); fd >= 0; fd = listener_.Accept()) {
    if (clients_.size() >= kMaxClients) {
      ::close(fd);
      continue;
    }
    clients_.push_back({fd, std::make_unique<net::ClientSession>(rig_)});
  }
}

bool NetworkListener::Read(Client& client) {
  char buffer[kReadPerWake];
  const ssize_t got = ::recv(client.fd, buffer, sizeof buffer, 0);
  if (got == 0) return false;  // the client closed its end
  if (got < 0) return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
  client.session->Receive(std::string_view(buffer, static_cast<std::size_t>(got)));
  if (client.session->MustDisconnect()) return false;
  return Write(client);
}

bool NetworkListener::Write(Client& client) {
  net::ClientSession& session = *client.session;
  while (!session.Output().empty()) {
    const std::string_view out = session.Output();
    // MSG_NOSIGNAL: a client gone away is an error here, never a signal.
    const ssize_t sent = ::send(client.fd, out.data(), out.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK;  // the rest at POLLOUT
    }
    session.Sent(static_cast<std::size_t>(sent));
  }
  return !session.Closing();
}

}  // namespace korvanta
