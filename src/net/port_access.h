#pragma once
// Who may change the receiver through the network port. Programs on this
// machine (loopback) keep full control, as they always had. A client from
// another host only reads, unless its address is in a range the operator
// allowed or it presents the shared secret in time; and of those remote
// controllers one at a time holds the lease, so two hosts never fight over
// the dial. The operator's keys are not seen here: they always win.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "net/peer_address.h"

namespace korvanta::net {

struct AccessRules {
  std::vector<AddressRange> allow;   // remote ranges given full control
  std::string secret;                // empty: no secret, \password is not offered
  std::int64_t lease_idle_ms = 60000;   // a lease holder silent this long lets go
  std::int64_t auth_window_ms = 30000;  // from a remote client's first command
  int wrong_secrets_allowed = 5;         // the fifth wrong one closes the client
  std::int64_t wrong_secret_wait_ms = 60000;  // then its address waits this long
  std::size_t max_per_remote_address = 4;
};

enum class Role { kLocal, kRemoteReadOnly, kRemoteControl };

// What the clients view shows of one client.
struct ClientView {
  std::string address;  // "10.99.0.1:40212", "[fd00::1]:40212"
  Role role = Role::kLocal;
  bool lease_holder = false;
  std::string since;         // as the caller gave it at the connect (UTC text)
  std::string last_command;  // the long or short name, never an argument
};

// "local", "remote read-only", "remote control", "lease holder".
std::string_view RoleText(const ClientView& client);

class PortAccess {
 public:
  // Every connect, authentication, lease and refusal is told to `events` as
  // one line without a time stamp (the caller adds it). A secret is never
  // part of a line.
  using Events = std::function<void(const std::string& line)>;

  PortAccess(AccessRules rules, Events events);

  // A new client: its id, or 0 when it must be closed at once (its address
  // waits after wrong secrets, or already has its places).
  std::uint64_t Connect(const PeerAddress& address, int port, std::int64_t now_ms, std::string since);
  void Disconnect(std::uint64_t id);

  // Each command a client sends, by name: the view shows the last, and a
  // remote client's first starts its time to authenticate.
  void Heard(std::uint64_t id, std::string_view command, std::int64_t now_ms);
  // Before a set reaches the panel: kOk, or the code it is refused with.
  int BeforeSet(std::uint64_t id, std::int64_t now_ms);
  // \password SECRET: kOk when right and in time; otherwise refused, and
  // after the last allowed wrong one the client must be closed.
  int Password(std::uint64_t id, std::string_view secret, std::int64_t now_ms);
  bool MustClose(std::uint64_t id) const;
  bool IsLoopback(std::uint64_t id) const;

  std::vector<ClientView> Clients() const;

 private:
  struct Client {
    PeerAddress address;
    int port = 0;
    Role role = Role::kLocal;
    std::string since;
    std::string last_command;
    std::int64_t first_command_ms = -1;
    int wrong_secrets = 0;
    bool must_close = false;
    std::uint64_t refused = 0;  // sets refused, told once and counted at the end
  };
  struct AddressOrder {
    bool operator()(const PeerAddress& a, const PeerAddress& b) const {
      return a.v4 != b.v4 ? a.v4 : a.bytes < b.bytes;
    }
  };

  std::string Name(const Client& client) const;
  void Tell(const Client& client, const std::string& what) const;
  void Refused(Client& client, const char* why);
  // The lease lapses when its holder has set nothing for the idle time.
  void ExpireLease(std::int64_t now_ms);

  AccessRules rules_;
  Events events_;
  std::map<std::uint64_t, Client> clients_;
  std::uint64_t next_id_ = 1;
  std::uint64_t lease_holder_ = 0;
  std::int64_t lease_last_set_ms = 0;
  std::map<PeerAddress, std::int64_t, AddressOrder> waiting_until_ms_;
};

// Equal texts, compared in a time that does not depend on where they differ.
bool SecretsMatch(std::string_view given, std::string_view secret);

}  // namespace korvanta::net
