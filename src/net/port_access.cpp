/*
 * Decides what each connected client may do. Connect refuses a client or gives it an id and a
 * role, and the later calls look the client up by that id. Remote clients with control share one
 * lease, which the first accepted set takes and which ends by idling or disconnecting. Times come
 * in as now_ms, so no clock is read here. An id of 0 stands for no client, both as a refused
 * connection and as a free lease.
 */
#include "net/port_access.h"

#include <utility>

#include "net/hamlib_errors.h"

namespace korvanta::net {

std::string_view RoleText(const ClientView& client) {
  if (client.lease_holder) return "lease holder";
  switch (client.role) {
    case Role::kLocal:
      return "local";
    case Role::kRemoteReadOnly:
      return "remote read-only";
    case Role::kRemoteControl:
      return "remote control";
  }
  return "local";
}

bool SecretsMatch(std::string_view given, std::string_view secret) {
  // Every byte of the longer text is looked at, whatever the others hold.
  const std::size_t length = given.size() > secret.size() ? given.size() : secret.size();
  // Missing bytes are compared as 0, so the lengths must count on their own; otherwise "a" would
  // match "a" followed by a NUL.
  unsigned difference = given.size() == secret.size() ? 0u : 1u;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    const unsigned char b = i < secret.size() ? static_cast<unsigned char>(secret[i]) : 0;
    difference |= static_cast<unsigned>(a ^ b);
  }
  // An empty secret matches nothing, not even an empty guess.
  return difference == 0 && !secret.empty();
}

PortAccess::PortAccess(AccessRules rules, Events events)
    : rules_(std::move(rules)), events_(std::move(events)) {}

std::string PortAccess::Name(const Client& client) const {
  const std::string address = client.address.Text();
  // Brackets keep the colons of an IPv6 address apart from the one before the port.
  return (client.address.v4 ? address : "[" + address + "]") + ":" + std::to_string(client.port);
}

void PortAccess::Tell(const Client& client, const std::string& what) const {
  if (events_) events_(Name(client) + " " + what);
}

std::uint64_t PortAccess::Connect(const PeerAddress& address, int port, std::int64_t now_ms,
                                  std::string since) {
  Client client;
  client.address = address;
  client.port = port;
  client.since = std::move(since);
  // Loopback clients skip the ranges, the wait after wrong secrets and the limit per address.
  if (address.IsLoopback()) {
    client.role = Role::kLocal;
  } else {
    client.role = Role::kRemoteReadOnly;
    for (const AddressRange& range : rules_.allow) {
      if (range.Contains(address)) client.role = Role::kRemoteControl;
    }
    const auto waiting = waiting_until_ms_.find(address);
    if (waiting != waiting_until_ms_.end()) {
      if (now_ms < waiting->second) {
        Tell(client, "refused: waits after wrong secrets");
        return 0;
      }
      waiting_until_ms_.erase(waiting);
    }
    std::size_t from_there = 0;
    for (const auto& [id, other] : clients_) {
      if (other.address == address) ++from_there;
    }
    // The new client is not counted yet: with a limit of 2 the third is refused.
    if (from_there >= rules_.max_per_remote_address) {
      Tell(client, "refused: " + std::to_string(from_there) + " clients from that address already");
      return 0;
    }
  }
  const std::uint64_t id = next_id_++;
  // client is moved from here, so the event below reads the stored entry.
  const auto& placed = clients_.emplace(id, std::move(client)).first->second;
  Tell(placed, std::string("connect ") +
                   std::string(RoleText(ClientView{{}, placed.role, false, {}, {}})));
  return id;
}

void PortAccess::Disconnect(std::uint64_t id) {
  const auto it = clients_.find(id);
  if (it == clients_.end()) return;
  std::string what = "disconnect";
  // The first refusal was reported when it happened, so a count is added only from the second on.
  if (it->second.refused > 1) what += " (" + std::to_string(it->second.refused) + " sets refused)";
  if (lease_holder_ == id) {
    lease_holder_ = 0;
    what += ", lease released";
  }
  Tell(it->second, what);
  clients_.erase(it);
}

void PortAccess::Heard(std::uint64_t id, std::string_view command, std::int64_t now_ms) {
  const auto it = clients_.find(id);
  if (it == clients_.end()) return;
  it->second.last_command = std::string(command);
  // Set once, by the first command; the time allowed for the password runs from it.
  if (it->second.first_command_ms < 0) it->second.first_command_ms = now_ms;
}

void PortAccess::Refused(Client& client, const char* why) {
  // A client that floods refused sets is told once, then counted.
  if (client.refused++ == 0) Tell(client, std::string("set refused: ") + why);
}

void PortAccess::ExpireLease(std::int64_t now_ms) {
  if (lease_holder_ == 0 || now_ms - lease_last_set_ms < rules_.lease_idle_ms) return;
  const auto holder = clients_.find(lease_holder_);
  if (holder != clients_.end()) Tell(holder->second, "lease released (no set for a while)");
  lease_holder_ = 0;
}

// Asked before a set is carried out. A local client passes without taking the lease or being
// stopped by it.
int PortAccess::BeforeSet(std::uint64_t id, std::int64_t now_ms) {
  const auto it = clients_.find(id);
  if (it == clients_.end()) return kSecurityRefused;
  Client& client = it->second;
  switch (client.role) {
    case Role::kLocal:
      return kOk;
    case Role::kRemoteReadOnly:
      Refused(client, "read-only");
      return kSecurityRefused;
    case Role::kRemoteControl:
      break;
  }
  // Must come before the holder is tested, or an idle holder would keep blocking the others. A
  // holder returning after the idle time loses the lease and takes it again at once.
  ExpireLease(now_ms);
  if (lease_holder_ != 0 && lease_holder_ != id) {
    Refused(client, "another remote client holds the lease");
    return kRejected;
  }
  if (lease_holder_ != id) {
    lease_holder_ = id;
    Tell(client, "lease taken");
  }
  // Each accepted set renews the lease.
  lease_last_set_ms = now_ms;
  return kOk;
}

int PortAccess::Password(std::uint64_t id, std::string_view secret, std::int64_t now_ms) {
  const auto it = clients_.find(id);
  if (it == clients_.end() || rules_.secret.empty()) return kNotAvailable;
  Client& client = it->second;
  // With a window of 10000 ms and a first command at 5000, a secret at 15000 is in time and one at
  // 15001 is late.
  const bool in_time = client.role == Role::kLocal || client.first_command_ms < 0 ||
                       now_ms - client.first_command_ms <= rules_.auth_window_ms;
  // Compared whatever the time, so the answer's timing tells nothing.
  const bool right = SecretsMatch(secret, rules_.secret);
  if (right && in_time) {
    if (client.role == Role::kRemoteReadOnly) {
      client.role = Role::kRemoteControl;
      Tell(client, "authenticated");
    }
    return kOk;
  }
  // A late secret is refused even when right, and does not count as a wrong one.
  if (!in_time) {
    Tell(client, "secret refused: too late");
    return kSecurityRefused;
  }
  ++client.wrong_secrets;
  Tell(client, "wrong secret (" + std::to_string(client.wrong_secrets) + ")");
  // With 3 allowed, the third wrong secret closes the client. A local client's are counted but
  // have no such effect.
  if (client.role != Role::kLocal && client.wrong_secrets >= rules_.wrong_secrets_allowed) {
    // Only marks the client; the caller learns of it through MustClose.
    client.must_close = true;
    // Stored by address without the port, so a new connection from the same machine waits too.
    waiting_until_ms_[client.address] = now_ms + rules_.wrong_secret_wait_ms;
    Tell(client, "closed after " + std::to_string(client.wrong_secrets) + " wrong secrets");
  }
  return kSecurityRefused;
}

bool PortAccess::MustClose(std::uint64_t id) const {
  const auto it = clients_.find(id);
  return it != clients_.end() && it->second.must_close;
}

bool PortAccess::IsLoopback(std::uint64_t id) const {
  const auto it = clients_.find(id);
  // Connect gives kLocal to loopback addresses alone, and Password changes no role but
  // kRemoteReadOnly, so the role still tells where the client came from.
  return it != clients_.end() && it->second.role == Role::kLocal;
}

std::vector<ClientView> PortAccess::Clients() const {
  std::vector<ClientView> views;
  for (const auto& [id, client] : clients_) {
    views.push_back(ClientView{Name(client), client.role, id == lease_holder_, client.since,
                               client.last_command});
  }
  return views;
}

}  // namespace korvanta::net
