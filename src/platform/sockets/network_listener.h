#pragma once
// The network control port: the listening socket and its clients, each a
// protocol session on a non-blocking socket, served as sources of the
// panel's one wait.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "net/client_access.h"
#include "net/client_session.h"
#include "net/port_access.h"
#include "net/rig_control.h"
#include "platform/sockets/tcp_listener.h"
#include "platform/wait/poller.h"
#include "seams/due_work.h"

namespace korvanta {

class NetworkListener : private DueWork {
 public:
  // At most this many clients at once. One more that comes while all are
  // taken gets the place of the client longest silent, once that one has
  // sent nothing for kIdleMs (it is closed); otherwise it is closed itself.
  // So clients that connect and never ask cannot lock the others out, and a
  // program that polls (every second or so) is never the one to go.
  static constexpr std::size_t kMaxClients = 16;
  static constexpr std::int64_t kIdleMs = 5000;

  // How many clients, how soon one counts as idle, and who may change the
  // receiver (no access rules: every client may, as programs on this
  // machine always may).
  struct Rules {
    std::size_t max_clients = kMaxClients;
    std::int64_t idle_ms = kIdleMs;
    net::PortAccess* access = nullptr;
  };

  NetworkListener(Poller& poller, TcpListener& listener, net::RigControl& rig,
                  std::int64_t idle_ms = kIdleMs);
  NetworkListener(Poller& poller, TcpListener& listener, net::RigControl& rig, Rules rules);
  ~NetworkListener();
  NetworkListener(const NetworkListener&) = delete;
  NetworkListener& operator=(const NetworkListener&) = delete;

  std::size_t clients() const { return clients_.size(); }

  // Longest a client's strength read waits for a reading taken after its
  // set (the panel polls only at its command wait): then it is answered
  // "RPRT -5" (timed out), never with a reading that may be the old
  // frequency's.
  static constexpr std::int64_t kFreshStrengthBoundMs = 1000;

 private:
  struct Client {
    int fd = -1;
    std::unique_ptr<net::ClientAccess> gate;  // outlives the session, which asks it
    std::unique_ptr<net::ClientSession> session;
    Poller::Source source;
    std::int64_t parked_since_ms = -1;  // its session waits for a fresh reading
    // When it last sent a whole line (or came): bytes without a line end
    // do not keep a place.
    std::int64_t heard_ms = 0;
    std::uint64_t access_id = 0;
  };
  // Closes the client and tells the access rules it went.
  void Drop(int fd);
  // Closes the client longest silent for at least idle_ms_; false when none is.
  bool MakeRoom();
  // Clients parked for a fresh strength reading go on when one comes, or
  // when their bound has passed.
  std::int64_t MsUntilDue() override;
  void RunDue() override;
  void AcceptAll(int listening_fd);
  void Serve(int fd, short revents);
  // False when the client is done and must be closed.
  bool Read(Client& client);
  bool Write(Client& client);
  // What each client's socket is polled for: its requests unless it is
  // parked (they wait in the socket, not in the panel), and room for output
  // it still holds.
  void AskForWhatEachClientNeeds();

  Poller& poller_;
  TcpListener& listener_;
  net::RigControl& rig_;
  std::vector<Poller::Source> listening_;  // one per listening socket
  std::map<int, Client> clients_;  // by descriptor
  Poller::Handle parked_work_;
  Rules rules_;
};

}  // namespace korvanta
