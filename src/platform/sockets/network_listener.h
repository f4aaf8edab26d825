#pragma once
// The network control port: the listening socket and its clients, each a
// protocol session on a non-blocking socket, served as sources of the
// panel's one wait.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "net/client_session.h"
#include "net/rig_control.h"
#include "platform/sockets/tcp_listener.h"
#include "platform/wait/poller.h"

namespace korvanta {

class NetworkListener {
 public:
  // Clients beyond this many are closed as they come.
  static constexpr std::size_t kMaxClients = 16;

  NetworkListener(Poller& poller, TcpListener& listener, net::RigControl& rig);
  ~NetworkListener();
  NetworkListener(const NetworkListener&) = delete;
  NetworkListener& operator=(const NetworkListener&) = delete;

  std::size_t clients() const { return clients_.size(); }

  // Longest a client's strength read waits for a reading taken after its
  // set (the panel polls only at its command wait): then it is answered
  // from the reading there is.
  static constexpr std::int64_t kFreshStrengthBoundMs = 1000;

 private:
  struct Client {
    int fd;
    std::unique_ptr<net::ClientSession> session;
    Poller::Source source;
    std::int64_t parked_since_ms = -1;  // its session waits for a fresh reading
  };
  // Goes on with clients parked for a fresh strength reading.
  void ResumeParked();
  std::int64_t MsUntilParkedGiveUp() const;
  void AcceptAll();
  void Serve(int fd, short revents);
  // False when the client is done and must be closed.
  bool Read(Client& client);
  bool Write(Client& client);
  // While one request is served (it may wait on the receiver), no other is
  // taken: every socket of the port is left out of the waits inside it.
  void Pause();
  void Resume();

  Poller& poller_;
  TcpListener& listener_;
  net::RigControl& rig_;
  Poller::Source listening_;
  std::map<int, Client> clients_;  // by descriptor
  Poller::Timer parked_work_;
};

}  // namespace korvanta
