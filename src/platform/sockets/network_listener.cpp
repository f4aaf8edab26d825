#include "platform/sockets/network_listener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>
#include <iterator>

#include "platform/sockets/client_event_log.h"

namespace korvanta {
namespace {

// Bytes taken from one client at one wake, so that a flood cannot hold the
// panel: the rest waits for the next wake, after the panel's own work and
// one read of each other client, so a client that sends faster than it is
// answered is slowed, never served ahead of the others.
constexpr std::size_t kReadPerWake = 4096;

}  // namespace

NetworkListener::NetworkListener(Poller& poller, TcpListener& listener, net::RigControl& rig,
                                 std::int64_t idle_ms)
    : NetworkListener(poller, listener, rig, Rules{kMaxClients, idle_ms, nullptr}) {}

NetworkListener::NetworkListener(Poller& poller, TcpListener& listener, net::RigControl& rig,
                                 Rules rules)
    : poller_(poller), listener_(listener), rig_(rig), rules_(rules) {
  for (const int fd : listener_.fds()) {
    listening_.push_back(poller_.Add(fd, POLLIN, [this, fd](short revents) {
      if ((revents & POLLIN) == 0) return;
      AcceptAll(fd);
      AskForWhatEachClientNeeds();
    }));
  }
  parked_work_ = poller_.AddWork(*this);
}

std::int64_t NetworkListener::MsUntilDue() {
  std::int64_t soonest = -1;
  for (const auto& [fd, client] : clients_) {
    if (client.parked_since_ms < 0) continue;
    const std::int64_t left =
        std::max<std::int64_t>(0, client.parked_since_ms + kFreshStrengthBoundMs - poller_.NowMs());
    if (soonest < 0 || left < soonest) soonest = left;
  }
  return soonest;
}

void NetworkListener::RunDue() {
  std::vector<int> done;
  for (auto& [fd, client] : clients_) {
    net::ClientSession& session = *client.session;
    if (!session.Parked()) continue;
    const std::int64_t now = poller_.NowMs();
    if (client.parked_since_ms < 0) client.parked_since_ms = now;
    const bool give_up = now - client.parked_since_ms >= kFreshStrengthBoundMs;
    session.Resume(give_up);
    // A read behind the one given up waits its own bound.
    if (!session.Parked()) {
      client.parked_since_ms = -1;
    } else if (give_up) {
      client.parked_since_ms = now;
    }
    if (session.MustDisconnect() || !Write(client)) done.push_back(fd);
  }
  for (const int fd : done) Drop(fd);
  AskForWhatEachClientNeeds();
}

NetworkListener::~NetworkListener() {
  while (!clients_.empty()) Drop(clients_.begin()->first);
}

void NetworkListener::Drop(int fd) {
  const auto it = clients_.find(fd);
  if (it == clients_.end()) return;
  if (rules_.access != nullptr) rules_.access->Disconnect(it->second.access_id);
  ::close(fd);
  clients_.erase(it);
}

void NetworkListener::AskForWhatEachClientNeeds() {
  for (auto& [fd, client] : clients_) {
    short events = client.session->Parked() ? 0 : POLLIN;
    if (!client.session->Output().empty()) events |= POLLOUT;
    client.source.SetEvents(events);
  }
}

void NetworkListener::Serve(int fd, short revents) {
  const auto it = clients_.find(fd);
  if (it == clients_.end()) return;
  bool done = false;
  Client& client = it->second;
  if (revents & (POLLIN | POLLHUP | POLLERR)) done = !Read(client);
  if (!done && (revents & POLLOUT)) done = !Write(client);
  if (done) {
    // The handler that runs now is this client's own: the poller keeps it
    // alive until it returns.
    Drop(fd);
  }
  // A request served may have changed what any client waits for (a set
  // carried out makes a parked reader's reading due).
  AskForWhatEachClientNeeds();
}

void NetworkListener::AcceptAll(int listening_fd) {
  net::PeerAddress peer;
  int peer_port = 0;
  for (int fd = listener_.Accept(listening_fd, &peer, &peer_port); fd >= 0;
       fd = listener_.Accept(listening_fd, &peer, &peer_port)) {
    if (clients_.size() >= rules_.max_clients && !MakeRoom()) {
      ::close(fd);
      continue;
    }
    Client client;
    client.fd = fd;
    if (rules_.access != nullptr) {
      client.access_id = rules_.access->Connect(peer, peer_port, poller_.NowMs(), UtcStampNow());
      if (client.access_id == 0) {
        ::close(fd);
        continue;
      }
      client.gate = std::make_unique<net::ClientAccess>(*rules_.access, client.access_id,
                                                         [this] { return poller_.NowMs(); });
    }
    client.session = std::make_unique<net::ClientSession>(rig_, client.gate.get());
    client.heard_ms = poller_.NowMs();
    // Asked for nothing until the accepting is over (then it is asked for).
    client.source = poller_.Add(fd, 0, [this, fd](short revents) { Serve(fd, revents); });
    clients_.emplace(fd, std::move(client));
  }
}

bool NetworkListener::MakeRoom() {
  const std::int64_t now = poller_.NowMs();
  auto longest = clients_.end();
  for (auto it = clients_.begin(); it != clients_.end(); ++it) {
    // A parked client has asked and waits for its answer: it is not idle.
    if (it->second.session->Parked()) continue;
    if (longest == clients_.end() || it->second.heard_ms < longest->second.heard_ms) longest = it;
  }
  if (longest == clients_.end() || now - longest->second.heard_ms < rules_.idle_ms) return false;
  Drop(longest->first);
  return true;
}

bool NetworkListener::Read(Client& client) {
  char buffer[kReadPerWake];
  const ssize_t got = ::recv(client.fd, buffer, sizeof buffer, 0);
  if (got == 0) return false;  // the client closed its end
  if (got < 0) return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
  const std::string_view bytes(buffer, static_cast<std::size_t>(got));
  if (bytes.find('\n') != std::string_view::npos) client.heard_ms = poller_.NowMs();
  client.session->Receive(bytes);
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
