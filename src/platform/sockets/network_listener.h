#pragma once
// The network control port: the listener and its clients, each a protocol
// session on non-blocking sockets, served from the panel's own waits.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "net/client_session.h"
#include "net/rig_control.h"
#include "platform/wait/poller.h"
#include "platform/sockets/tcp_listener.h"

namespace korvanta {

class NetworkListener : public SharedWait {
 public:
  // Clients beyond this many are closed as they come.
  static constexpr std::size_t kMaxClients = 16;

  NetworkListener(TcpListener& listener, net::RigControl& rig)
      : listener_(listener), rig_(rig) {}
  ~NetworkListener() override;
  NetworkListener(const NetworkListener&) = delete;
  NetworkListener& operator=(const NetworkListener&) = delete;

  // What the panel does with the sets it has taken, woken by the waits: when
  // they fall due, carrying them out, and whether one ends the current wait.
  struct HeldWork {
    std::function<std::int64_t()> ms_until_due;
    std::function<void()> carry_out;
    std::function<bool()> interrupts;
  };
  void set_held_work(HeldWork work) { held_ = std::move(work); }

  void AddTo(std::vector<pollfd>& fds) override;
  void Serve(const std::vector<pollfd>& fds, std::size_t first) override;
  std::int64_t MsUntilDue() override;
  void AfterWake() override;
  bool Interrupts() override;
  std::size_t clients() const { return clients_.size(); }

 private:
  struct Client {
    int fd;
    std::unique_ptr<net::ClientSession> session;
  };
  void AcceptAll();
  // False when the client is done and must be closed.
  bool Read(Client& client);
  bool Write(Client& client);

  TcpListener& listener_;
  net::RigControl& rig_;
  std::vector<Client> clients_;
  bool serving_ = false;  // a set served now may wait again: no nesting
  HeldWork held_;
};

}  // namespace korvanta
