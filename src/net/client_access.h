#pragma once
// One connection's view of the port's access rules: the gate its session
// asks, bound to the client's id and the port's clock.
#include <cstdint>
#include <functional>

#include "net/client_gate.h"
#include "net/port_access.h"

namespace korvanta::net {

class ClientAccess : public ClientGate {
 public:
  ClientAccess(PortAccess& access, std::uint64_t id, std::function<std::int64_t()> now_ms)
      : access_(access), id_(id), now_ms_(std::move(now_ms)) {}

  void Heard(std::string_view command) override { access_.Heard(id_, command, now_ms_()); }
  int BeforeSet() override { return access_.BeforeSet(id_, now_ms_()); }
  int Password(std::string_view secret) override { return access_.Password(id_, secret, now_ms_()); }
  bool MustClose() const override { return access_.MustClose(id_); }
  // Only programs on this machine see who else is connected.
  std::optional<std::string> ClientsText() const override;

 private:
  PortAccess& access_;
  std::uint64_t id_;
  std::function<std::int64_t()> now_ms_;
};

// key=value lines, one client a line, then "done": what \get_clients answers.
std::string ClientsText(const std::vector<ClientView>& clients);

}  // namespace korvanta::net
